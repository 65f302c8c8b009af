# Writes the program's resource script from its template with the issue's number (from the facts
# file the issue compiler writes), the commit and the year; touches it only when they changed.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DFACTS=... -DSOURCE_DIR=... -DICON=... -DMANIFEST=... -P resources.cmake
include("${FACTS}")
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE KORVANE_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR KORVANE_COMMIT STREQUAL "")
  set(KORVANE_COMMIT "unknown")
endif()
string(TIMESTAMP KORVANE_YEAR "%Y" UTC)
set(KORVANE_ICON "${ICON}")
set(KORVANE_MANIFEST "${MANIFEST}")
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
