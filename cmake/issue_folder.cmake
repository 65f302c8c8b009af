# An issue folder may come from anyone. Its path and the names of its files must never reach the
# build's commands as anything but names: the build's dependencies are the files the issue compiler
# reads (its depfiles), and configuring stops, naming the path or the file, when one holds a
# character that the make rules would read as syntax or that no terminal shows as it stands:
# a control character (C0, DEL, or C1 written as UTF-8) or one of ; : | and the backslash. The names
# in the folder itself, pages/ and assets/ are checked; sources/ is never read by the build, so a
# name there stays the editor's own business. The one file configuring reads, the issue's LICENSE
# (it goes into the packages), must be a regular file of the folder of at most 1 MiB: a link to a
# file elsewhere would ship that file, a FIFO or device would hang the configure step.
#   korvane_check_issue_folder(DIR)

# The characters, as a regular expression; the C1 controls are U+0080..U+009F in UTF-8.
function(_korvane_unsafe_name_pattern out)
  set(controls "")
  foreach(code RANGE 1 31)
    string(ASCII ${code} c)
    string(APPEND controls "${c}")
  endforeach()
  string(ASCII 127 del)
  string(ASCII 194 c1_lead)
  set(c1 "")
  foreach(code RANGE 128 159)
    string(ASCII ${code} c)
    string(APPEND c1 "${c}")
  endforeach()
  set(${out} "[${controls}${del}:|\\\\]|${c1_lead}[${c1}]" PARENT_SCOPE)
endfunction()

# The name as a message shows it: every control byte written as \xNN.
function(_korvane_shown_name name out)
  set(codes "")
  foreach(code RANGE 1 31)
    list(APPEND codes ${code})
  endforeach()
  list(APPEND codes 127)
  foreach(code RANGE 128 159)
    list(APPEND codes ${code})
  endforeach()
  string(REPLACE "\\" "\\x5C" name "${name}")
  foreach(code ${codes})
    string(ASCII ${code} c)
    math(EXPR hex "${code}" OUTPUT_FORMAT HEXADECIMAL)
    string(REGEX REPLACE "^0x" "" hex "${hex}")
    string(TOUPPER "${hex}" hex)
    if(code LESS 16)
      set(hex "0${hex}")
    endif()
    string(REPLACE "${c}" "\\x${hex}" name "${name}")
  endforeach()
  # The lead byte of a C1 control, now alone before its escaped second byte.
  string(ASCII 194 c1_lead)
  string(REGEX REPLACE "${c1_lead}(\\\\x[89][0-9A-F])" "\\\\xC2\\1" name "${name}")
  set(${out} "${name}" PARENT_SCOPE)
endfunction()

function(korvane_check_issue_folder dir)
  _korvane_unsafe_name_pattern(unsafe)
  set(why "holds a control character or one of ; : | \\ which the build's make rules would read as commands or syntax")
  get_filename_component(real "${dir}" REALPATH)
  foreach(path "${dir}" "${real}")
    # A ';' makes the path a list here: each piece is checked, and the ';' itself is the fault.
    list(LENGTH path pieces)
    if(pieces GREATER 1 OR path MATCHES "${unsafe}")
      _korvane_shown_name("${path}" shown)
      message(FATAL_ERROR "KORVANE_ISSUE_DIR: the issue folder's path '${shown}' ${why}: move or rename it")
    endif()
  endforeach()
  if(NOT IS_DIRECTORY "${dir}")
    message(FATAL_ERROR "KORVANE_ISSUE_DIR: '${dir}' is not a folder")
  endif()
  # The folder's own path as a glob pattern: its [ ] * ? stand for themselves.
  string(REGEX REPLACE "([][*?])" "[\\1]" pattern "${dir}")
  foreach(sub "" "/pages" "/assets")
    file(GLOB names LIST_DIRECTORIES true RELATIVE "${dir}" "${pattern}${sub}/*" "${pattern}${sub}/.*")
    foreach(name ${names})
      _korvane_shown_name("${name}" shown)
      set(advice "the build reads only its own fixed names, so this file is surely a mistake: rename or remove it")
      # A piece that is no file of the folder is part of a name that held a ';'.
      if(NOT EXISTS "${dir}/${name}")
        message(FATAL_ERROR "${dir}: a file name with a ';' in it (the part '${shown}') ${why}; ${advice}")
      elseif(name MATCHES "${unsafe}")
        message(FATAL_ERROR "${dir}/${shown}: this file name ${why}; ${advice}")
      endif()
    endforeach()
  endforeach()
  set(licence "${dir}/LICENSE")
  get_filename_component(licence_real "${licence}" REALPATH)
  get_filename_component(dir_real "${dir}" REALPATH)
  string(LENGTH "${dir_real}/" prefix_length)
  string(SUBSTRING "${licence_real}" 0 ${prefix_length} licence_prefix)
  execute_process(COMMAND test -f "${licence_real}" RESULT_VARIABLE not_regular)
  if(NOT EXISTS "${licence}" OR NOT licence_prefix STREQUAL "${dir_real}/" OR not_regular)
    message(FATAL_ERROR "${licence}: the issue's licence must be a file of the issue folder itself (not a link out "
      "of it, a folder, a device or a FIFO): it goes into the packages")
  endif()
  file(SIZE "${licence_real}" licence_bytes)
  if(licence_bytes GREATER 1048576)
    message(FATAL_ERROR "${licence}: ${licence_bytes} bytes; a licence of at most 1 MiB is expected")
  endif()
endfunction()

# A file in GEN that holds the folder's path and is rewritten only when the path changes: the
# compiler's steps depend on it, so pointing the build at another folder compiles that one.
#   korvane_issue_folder_stamp(GEN DIR OUT_VAR)
function(korvane_issue_folder_stamp gen dir out)
  set(stamp "${gen}/issue_folder.txt")
  set(stamped "")
  if(EXISTS "${stamp}")
    file(READ "${stamp}" stamped)
  endif()
  if(NOT stamped STREQUAL "${dir}\n")
    file(WRITE "${stamp}" "${dir}\n")
  endif()
  set(${out} "${stamp}" PARENT_SCOPE)
endfunction()

# The builds that run the desktop build's issue compiler (the web and Windows editions): the
# folder (the cache variable KORVANE_ISSUE_DIR, the tree's issue/ unless set; a relative path is
# taken from ROOT) checked and stamped, and the compiler's two steps writing the issue's sources
# into the build's generated/issue/: issue_texts.cpp with issue_facts.cmake, and issue_assets.S
# with issue_assets.cpp, their dependencies from the compiler's depfiles. Sets ISSUE_DIR (the
# absolute path), ISSUE_SHOWN (the path messages name the files by: relative to ROOT when inside
# it), ISSUE_GEN (the generated folder) and ISSUE_FACTS in the caller's scope. A build that wants
# more of a step names its options and the files they add.
#   korvane_issue_sources_from_host(ROOT COMPILER [TEXTS_OPTIONS ARG...] [TEXTS_OUTPUTS FILE...]
#                                   [ASSETS_OPTIONS ARG...] [ASSETS_OUTPUTS FILE...])
function(korvane_issue_sources_from_host root compiler)
  cmake_parse_arguments(PARSE_ARGV 2 more "" "" "TEXTS_OPTIONS;TEXTS_OUTPUTS;ASSETS_OPTIONS;ASSETS_OUTPUTS")
  set(KORVANE_ISSUE_DIR "${root}/issue" CACHE PATH "The issue folder compiled into the program")
  get_filename_component(dir "${KORVANE_ISSUE_DIR}" ABSOLUTE BASE_DIR "${root}")
  file(RELATIVE_PATH shown "${root}" "${dir}")
  if(shown STREQUAL "" OR shown MATCHES "^\\.\\.")
    set(shown "${dir}")
  endif()
  korvane_check_issue_folder("${dir}")
  set(gen "${CMAKE_BINARY_DIR}/generated/issue")
  file(MAKE_DIRECTORY "${gen}")
  korvane_issue_folder_stamp("${gen}" "${dir}" stamp)
  add_custom_command(OUTPUT "${gen}/issue_texts.cpp" "${gen}/issue_facts.cmake" ${more_TEXTS_OUTPUTS}
    COMMAND "${compiler}" texts "${shown}" "${gen}" --depfile "${gen}/issue_texts.d" ${more_TEXTS_OPTIONS}
    DEPENDS "${compiler}" "${stamp}" DEPFILE "${gen}/issue_texts.d" WORKING_DIRECTORY "${root}" VERBATIM)
  # Written anew whenever an asset changed, so what is assembled from it reads the new bytes.
  add_custom_command(OUTPUT "${gen}/issue_assets.S" "${gen}/issue_assets.cpp" ${more_ASSETS_OUTPUTS}
    COMMAND "${compiler}" assets "${shown}" "${gen}" --depfile "${gen}/issue_assets.d" ${more_ASSETS_OPTIONS}
    DEPENDS "${compiler}" "${stamp}" DEPFILE "${gen}/issue_assets.d" WORKING_DIRECTORY "${root}" VERBATIM)
  set(ISSUE_DIR "${dir}" PARENT_SCOPE)
  set(ISSUE_SHOWN "${shown}" PARENT_SCOPE)
  set(ISSUE_GEN "${gen}" PARENT_SCOPE)
  set(ISSUE_FACTS "${gen}/issue_facts.cmake" PARENT_SCOPE)
endfunction()
