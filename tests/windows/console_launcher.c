/* Runs a program as cmd.exe runs a windowed one (no console of its own, no standard handles), in
 * this console, then writes what the console shows into a file:
 *   console_launcher.exe OUT-FILE PROGRAM ARGS...
 * Its exit status is the program's. Run in a console of Wine's own (wineconsole), so that the
 * program's AttachConsole has a console to borrow. */
#include <stdio.h>
#include <wchar.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 100;
    wchar_t command[4096] = L"";
    for (int i = 2; i < argc; ++i) {
        wcscat(command, L"\"");
        wcscat(command, argv[i]);
        wcscat(command, L"\" ");
    }
    STARTUPINFOW start = {0};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES; /* all three null */
    PROCESS_INFORMATION process = {0};
    if (!CreateProcessW(NULL, command, NULL, NULL, FALSE, DETACHED_PROCESS, NULL, NULL, &start, &process)) return 101;
    if (WaitForSingleObject(process.hProcess, 60000) != WAIT_OBJECT_0) return 102;
    DWORD status = 0;
    GetExitCodeProcess(process.hProcess, &status);

    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL,
                                 OPEN_EXISTING, 0, NULL);
    CONSOLE_SCREEN_BUFFER_INFO info;
    FILE* out = _wfopen(argv[1], L"w");
    if (console == INVALID_HANDLE_VALUE || !out || !GetConsoleScreenBufferInfo(console, &info)) return 103;
    static wchar_t line[1024];
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD got = 0;
        COORD at = {0, y};
        SHORT width = info.dwSize.X < 1024 ? info.dwSize.X : 1023;
        ReadConsoleOutputCharacterW(console, line, (DWORD)width, at, &got);
        while (got > 0 && line[got - 1] == L' ') --got;
        line[got] = 0;
        fprintf(out, "%ls\n", line);
    }
    fclose(out);
    return (int)status;
}
