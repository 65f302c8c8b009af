# The package's copyright file in the Debian machine-readable format, written from the two licence
# files (LICENSE for the code, issue/LICENSE for the issue's own content), so the licences are
# kept in one place each.
#   korvane_write_debian_copyright(OUTPUT ISSUE_DIR)
function(korvane_write_debian_copyright output issue_dir)
  # A licence text as a field's continuation lines: one space in front, "." for an empty line.
  function(continuation text out)
    string(REGEX REPLACE "\n+$" "" text "${text}")
    string(REPLACE "\n" "\n " text " ${text}")
    string(REGEX REPLACE "\n $" "\n ." text "${text}")
    string(REPLACE "\n \n" "\n .\n" text "${text}")
    string(REPLACE "\n \n" "\n .\n" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
  endfunction()
  file(READ "${CMAKE_SOURCE_DIR}/LICENSE" mit)
  string(REGEX REPLACE "^MIT License\n\nCopyright[^\n]*\n\n" "" mit "${mit}")
  continuation("${mit}" mit)
  file(READ "${issue_dir}/LICENSE" cc)
  # The legal code starts at its title; what comes before is our own note.
  string(FIND "${cc}" "Attribution 4.0 International\n\n===" at)
  string(SUBSTRING "${cc}" ${at} -1 cc)
  continuation("${cc}" cc)
  file(WRITE "${output}" "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: KORVANE
Upstream-Contact: the KORVANE authors

Files: *
Copyright: 2026 the KORVANE authors
License: Expat

Files: issue/*
Copyright: 2026 the KORVANE authors
License: CC-BY-4.0
Comment: The issue's own texts, pictures and music, compiled into the program.

License: Expat
${mit}

License: CC-BY-4.0
${cc}
")
endfunction()
