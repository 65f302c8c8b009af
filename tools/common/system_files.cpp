/*
 * Gives the rest of the tools one set of file calls over two systems, with a Windows half and a
 * POSIX half chosen at compile time. A path goes first through resolvedPath, which follows links;
 * the result can be tested with isInsideFolder and then handed to InputFile::open, which refuses a
 * link in the last place of the path. InputFile::read needs an open that returned REGULAR, since
 * only that sets the handle and size which the destructor and size() rely on.
 */
#include "system_files.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#ifdef _WIN32

std::wstring widePath(const std::string& utf8) {
    if (utf8.empty()) return {};
    // The first call only measures. As the length is passed explicitly, no terminator is counted,
    // so n is exactly the length of the result.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

std::string utf8Path(const std::wstring& wide) {
    if (wide.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), n, nullptr, nullptr);
    return utf8;
}

std::string lastSystemError() {
    // Taken before anything else, because later system calls may replace the thread's last error.
    const DWORD code = GetLastError();
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::wstring words = n > 0 ? std::wstring(text, n) : L"";
    // The system allocated this buffer, so it is freed here once words holds a copy; when
    // formatting failed, text is still null, which LocalFree accepts.
    LocalFree(text);
    // One line, as strerror gives it: without the line end and the full stop.
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.' || words.back() == L' '))
        words.pop_back();
    return words.empty() ? "error " + std::to_string(code) : utf8Path(words);
}

std::string resolvedPath(const std::string& path, bool* loop) {
    if (loop) *loop = false;
    // Opening follows every link (and junction) on the way; the handle then names the real file.
    HANDLE h = CreateFileW(widePath(path).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        if (loop) *loop = GetLastError() == ERROR_CANT_RESOLVE_FILENAME;
        return "";
    }
    std::wstring real(MAX_PATH, L'\0');
    DWORD n = GetFinalPathNameByHandleW(h, real.data(), static_cast<DWORD>(real.size()), VOLUME_NAME_DOS);
    // A result that fits is counted without its terminator, one that does not is counted with it.
    // A path of 300 characters gives 301 against a buffer of 260, so the buffer grows to 302 and
    // the second call returns 300.
    if (n >= real.size()) {
        real.resize(n + 1);
        n = GetFinalPathNameByHandleW(h, real.data(), static_cast<DWORD>(real.size()), VOLUME_NAME_DOS);
    }
    CloseHandle(h);
    // Zero is a failure; a count still too large means the name grew between the two calls.
    if (n == 0 || n >= real.size()) return "";
    real.resize(n);
    // The longer prefix is tested first, since it also begins with the shorter one:
    // \\?\UNC\server\share becomes \\server\share, and \\?\C:\a becomes C:\a.
    if (real.compare(0, 8, L"\\\\?\\UNC\\") == 0)
        real.replace(0, 8, L"\\\\");
    else if (real.compare(0, 4, L"\\\\?\\") == 0)
        real.erase(0, 4);
    return utf8Path(real);
}

bool isInsideFolder(const std::string& folder, const std::string& file) {
    // The added separator keeps C:\issue2\a from counting as inside C:\issue; the folder itself
    // does not count either.
    return file.compare(0, folder.size() + 1, folder + "\\") == 0;
}

InputFile::~InputFile() {
    if (file_ != -1) CloseHandle(reinterpret_cast<HANDLE>(file_));
}

InputFile::Kind InputFile::open(const std::string& realPath) {
    // FILE_FLAG_OPEN_REPARSE_POINT opens a link itself, not what it leads to: it is then refused
    // below. Backup semantics let a folder open, so that it can be named for what it is.
    HANDLE h = CreateFileW(widePath(realPath).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return MISSING;
    BY_HANDLE_FILE_INFORMATION info{};
    Kind kind = MISSING;
    if (GetFileType(h) != FILE_TYPE_DISK)
        kind = OTHER;
    else if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT))
        kind = MISSING;
    else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        kind = FOLDER;
    else
        kind = REGULAR;
    if (kind != REGULAR) {
        CloseHandle(h);
        return kind;
    }
    // Widened before the shift, which would otherwise be done in 32 bits: high 1 and low 5 give
    // 4294967301.
    size_ = static_cast<uint64_t>(info.nFileSizeHigh) << 32 | info.nFileSizeLow;
    file_ = reinterpret_cast<intptr_t>(h);
    return REGULAR;
}

long long InputFile::read(void* data, size_t n, std::string* error) {
    DWORD got = 0;
    // ReadFile takes a 32-bit count, so one call asks for at most 1 GiB and a larger request comes
    // back short.
    const DWORD want = n > 0x40000000 ? 0x40000000 : static_cast<DWORD>(n);
    if (!ReadFile(reinterpret_cast<HANDLE>(file_), data, want, &got, nullptr)) {
        *error = lastSystemError();
        return -1;
    }
    return got;
}

#else

std::string lastSystemError() { return std::strerror(errno); }

std::string resolvedPath(const std::string& path, bool* loop) {
    char* resolved = realpath(path.c_str(), nullptr);
    // errno is read straight after realpath, before another call can change it.
    if (loop) *loop = !resolved && errno == ELOOP;
    if (!resolved) return "";
    std::string out = resolved;
    std::free(resolved);
    return out;
}

bool isInsideFolder(const std::string& folder, const std::string& file) {
    return file.compare(0, folder.size() + 1, folder + "/") == 0;
}

InputFile::~InputFile() {
    if (file_ >= 0) ::close(static_cast<int>(file_));
}

InputFile::Kind InputFile::open(const std::string& realPath) {
    // Non-blocking, so that opening a FIFO or a device never waits; the type is checked on the
    // descriptor itself, so nothing can be swapped in between.
    const int fd = ::open(realPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    struct stat st {};
    if (fd < 0) {
        // A socket cannot be opened at all: it is named for what it is.
        const bool other = stat(realPath.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
        return other ? OTHER : MISSING;
    }
    // fstat comes first because st means nothing unless it succeeded.
    Kind kind = fstat(fd, &st) != 0 ? MISSING : S_ISDIR(st.st_mode) ? FOLDER : !S_ISREG(st.st_mode) ? OTHER : REGULAR;
    if (kind != REGULAR) {
        ::close(fd);
        return kind;
    }
    size_ = static_cast<uint64_t>(st.st_size);
    file_ = fd;
    return REGULAR;
}

long long InputFile::read(void* data, size_t n, std::string* error) {
    for (;;) {
        const ssize_t got = ::read(static_cast<int>(file_), data, n);
        // A signal that interrupts the read before any data arrives is no error, so the read is
        // tried again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) *error = std::strerror(errno);
        return got;
    }
}

#endif
