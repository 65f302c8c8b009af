# An issue folder may come from anyone. Its path and the names of its files must never reach the
# build's commands as anything but names: the build's dependencies are the files the issue compiler
# reads (its depfiles), and configuring stops, naming the path or the file, when one holds a
# character that the make rules would read as syntax or that no terminal shows as it stands:
# a control character (C0, DEL, or C1 written as UTF-8) or one of ; : | and the backslash. The names
# in the folder itself, pages/ and assets/ are checked; sources/ is never read by the build, so a
# name there stays the editor's own business.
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
endfunction()
