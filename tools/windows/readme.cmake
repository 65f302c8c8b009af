# Writes the zip's README.txt from its template: the issue's number (from the facts file the issue
# compiler writes), the controls and options as the program itself lists them (the desktop build's
# korvane --help, the same text), the library versions, with Windows' CR LF line ends.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DFACTS=... -DPROGRAM=... -DVERSIONS=... -P readme.cmake
include("${FACTS}")
set(NUMBER "${KORVANE_ISSUE_NUMBER}")
execute_process(COMMAND "${PROGRAM}" --help OUTPUT_VARIABLE HELP RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${PROGRAM} --help failed")
endif()
string(REPLACE "Usage: korvane " "Usage: korvane.exe " HELP "${HELP}")
file(STRINGS "${VERSIONS}" versions)
foreach(line ${versions})
  string(REGEX MATCH "^([^ ]+) (.*)$" _ "${line}")
  set(${CMAKE_MATCH_1} "${CMAKE_MATCH_2}")
endforeach()
file(READ "${TEMPLATE}" text)
string(CONFIGURE "${text}" text @ONLY)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE "\n" "\r\n" text "${text}")
file(WRITE "${OUTPUT}.new" "${text}")
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
