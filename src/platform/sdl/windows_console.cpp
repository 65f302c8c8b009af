#include "platform/sdl/windows_console.h"

#ifdef _WIN32
#include <windows.h>

#include <cstdio>

namespace korvane::platform {

namespace {

bool borrowed = false;

bool hasOutput(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    if (!handle || handle == INVALID_HANDLE_VALUE) return false;
    const DWORD type = GetFileType(handle);
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE || type == FILE_TYPE_CHAR;
}

void borrowParentConsole() {
    const bool out = hasOutput(STD_OUTPUT_HANDLE), err = hasOutput(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    borrowed = true;
    if (!out) (void)std::freopen("CONOUT$", "w", stdout);
    if (!err) (void)std::freopen("CONOUT$", "w", stderr);
}

// Before main: the C library's streams are set up by then.
[[maybe_unused]] const bool borrowedAtStart = (borrowParentConsole(), true);

}  // namespace

void returnParentConsole() {
    if (!borrowed) return;
    std::fflush(stdout);
    std::fflush(stderr);
    FreeConsole();
    borrowed = false;
}

}  // namespace korvane::platform
#else

namespace korvane::platform {

void returnParentConsole() {}

}  // namespace korvane::platform
#endif
