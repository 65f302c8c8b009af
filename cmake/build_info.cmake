# Writes build_info.cpp with the source's git commit; run by the build every time, it touches the
# file only when the commit changed, so an unchanged tree relinks nothing.
#   cmake -DSOURCE_DIR=... -DOUTPUT=... -P build_info.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
  OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
if(failed OR commit STREQUAL "")
  set(commit "unknown")
endif()
set(text "// Written by cmake/build_info.cmake.\n#include \"core/build_info.h\"\n\nconst char* const KORVANE_BUILD_COMMIT = \"${commit}\";\n")
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUTPUT}" "${text}")
endif()
