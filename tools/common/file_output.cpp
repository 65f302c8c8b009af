#include "file_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "system_files.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

const char* const CANNOT = "cannot write: ";

#ifdef _WIN32
HANDLE handleOf(intptr_t file) { return reinterpret_cast<HANDLE>(file); }
unsigned long processNumber() { return GetCurrentProcessId(); }
#else
unsigned long processNumber() { return static_cast<unsigned long>(getpid()); }
#endif

}  // namespace

FileOutput::~FileOutput() { discard(); }

bool FileOutput::fail(const std::string& why) {
    if (error_.empty()) error_ = CANNOT + why;
    discard();
    return false;
}

bool FileOutput::open(const std::string& path) {
    discard();
    path_ = path;
    error_.clear();
    closed_ = false;
    // A name of this process's own; one left behind by an earlier process of the same number is
    // stepped over, never written into.
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = path + ".partial-" + std::to_string(processNumber()) + "-" + std::to_string(counter++);
#ifdef _WIN32
        // CREATE_NEW fails on any name that is there, a link included.
        HANDLE h = CreateFileW(widePath(temporary_).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            file_ = reinterpret_cast<intptr_t>(h);
            return true;
        }
        if (GetLastError() != ERROR_FILE_EXISTS && GetLastError() != ERROR_ALREADY_EXISTS) break;
#else
        // 0666 less the umask: the file gets the permissions any new file of the user gets.
        const int fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd >= 0) {
            file_ = fd;
            return true;
        }
        if (errno != EEXIST) break;
#endif
    }
    const std::string why = lastSystemError();
    temporary_.clear();
    return fail(why);
}

bool FileOutput::write(const void* data, size_t size) {
    if (file_ == -1) return fail(std::strerror(failed() ? EIO : EBADF));
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
#ifdef _WIN32
        DWORD n = 0;
        const DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        if (!WriteFile(handleOf(file_), bytes, chunk, &n, nullptr)) return fail(lastSystemError());
        if (n == 0) return fail(std::strerror(ENOSPC));
#else
        const ssize_t n = ::write(static_cast<int>(file_), bytes, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is a full device that does not say so.
        if (n <= 0) return fail(n < 0 ? lastSystemError() : std::strerror(ENOSPC));
#endif
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool FileOutput::close() {
    if (closed_) return !failed();
    if (file_ == -1) return fail(std::strerror(failed() ? EIO : EBADF));
    const intptr_t file = file_;
    file_ = -1;
    closed_ = true;
    // A network or quota file system may report the failure of earlier writes only here.
#ifdef _WIN32
    if (!CloseHandle(handleOf(file))) return fail(lastSystemError());
#else
    if (::close(static_cast<int>(file)) != 0) return fail(lastSystemError());
#endif
    return true;
}

bool FileOutput::commit() {
    if (!close()) return false;
#ifdef _WIN32
    if (!MoveFileExW(widePath(temporary_).c_str(), widePath(path_).c_str(), MOVEFILE_REPLACE_EXISTING))
        return fail(lastSystemError());
#else
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return fail(lastSystemError());
#endif
    temporary_.clear();
    return true;
}

void FileOutput::discard() {
#ifdef _WIN32
    if (file_ != -1) CloseHandle(handleOf(file_));
    file_ = -1;
    if (!temporary_.empty()) DeleteFileW(widePath(temporary_).c_str());
#else
    if (file_ != -1) ::close(static_cast<int>(file_));
    file_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
#endif
    temporary_.clear();
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
    FileOutput out;
    if (out.open(path) && out.write(bytes) && out.commit()) return true;
    *error = out.error();
    return false;
}
