# The issue's number and the build's commit as the desktop build's program states them in the first
# two lines of its --version ("korvane (KORVANE) N", "... built from commit C."): the Windows
# edition is built from the same tree and issue.
#   korvane_program_facts(PROGRAM NUMBER_VARIABLE COMMIT_VARIABLE)
function(korvane_program_facts program number_var commit_var)
  execute_process(COMMAND "${program}" --version OUTPUT_VARIABLE text RESULT_VARIABLE failed)
  if(failed OR NOT text MATCHES "^korvane \\(KORVANE\\) ([0-9]+)\n")
    message(FATAL_ERROR "${program} --version does not begin with 'korvane (KORVANE) N'")
  endif()
  set(${number_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  if(text MATCHES "built from commit ([0-9a-z]+)\\.")
    set(${commit_var} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  else()
    set(${commit_var} "unknown" PARENT_SCOPE)
  endif()
endfunction()
