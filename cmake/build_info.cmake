# Writes build_info.cpp with the source's git commit, the copyright line of the code's licence and
# where to report faults; run by the build every time, it touches the file only when one of them
# changed, so an unchanged tree relinks nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -DREPORT_ADDRESS=... -P build_info.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
file(STRINGS "${SOURCE_DIR}/LICENSE" copyright REGEX "^Copyright " LIMIT_COUNT 1)
string(REPLACE "\"" "\\\"" copyright "${copyright}")
string(REPLACE "\"" "\\\"" report "${REPORT_ADDRESS}")
set(text "// Written by cmake/build_info.cmake.\n#include \"core/build_info.h\"\n
namespace korvane::core {\n
const char* const KORVANE_BUILD_COMMIT = \"${commit}\";
const char* const KORVANE_COPYRIGHT = \"${copyright}\";
const char* const KORVANE_REPORT_ADDRESS = \"${report}\";\n
}  // namespace korvane::core\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
