#include "platform/sdl/windows_console.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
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

// The stream (on descriptor fd) written to the console. A windowed program started without
// handles has streams on no descriptor at all, and some C libraries (Wine's msvcrt) refuse to
// reopen such a stream: the console is then opened as a descriptor, put in the stream's place and
// given to the stream.
void toConsole(FILE* stream, int fd) {
    if (std::freopen("CONOUT$", "w", stream)) return;
    const int console = _open("CONOUT$", _O_WRONLY | _O_TEXT);
    if (console < 0) return;
    if (console != fd) {
        const bool moved = _dup2(console, fd) == 0;
        _close(console);
        if (!moved) return;
    }
    stream->_file = fd;
}

void borrowParentConsole() {
    const bool out = hasOutput(STD_OUTPUT_HANDLE), err = hasOutput(STD_ERROR_HANDLE);
    if ((out && err) || !AttachConsole(ATTACH_PARENT_PROCESS)) return;
    borrowed = true;
    if (!out) toConsole(stdout, 1);
    if (!err) toConsole(stderr, 2);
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
