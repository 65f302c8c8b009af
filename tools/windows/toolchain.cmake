# Cross-building for 64-bit Windows with Debian's mingw-w64 (the posix-threads compilers, whose
# std::thread needs nothing beyond the C runtime). KORVANE_WINDOWS_DEPS names the folder holding the
# libraries built for Windows (tools/windows/build-libraries.sh); only it and the mingw-w64 root
# are searched for libraries and headers, never the build machine's own.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)
set(CMAKE_AR x86_64-w64-mingw32-ar CACHE FILEPATH "")
set(CMAKE_RANLIB x86_64-w64-mingw32-ranlib CACHE FILEPATH "")
set(CMAKE_TRY_COMPILE_PLATFORM_VARIABLES KORVANE_WINDOWS_DEPS)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32)
if(KORVANE_WINDOWS_DEPS)
  list(APPEND CMAKE_FIND_ROOT_PATH "${KORVANE_WINDOWS_DEPS}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# GCC keeps the stack 16-byte aligned on 64-bit Windows, so a spilled 32-byte AVX value may sit
# unaligned: the assembler turns aligned vector moves into unaligned ones, which cost the same.
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
