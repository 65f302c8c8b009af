#include "file_output.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

FileOutput::~FileOutput() { discard(); }

bool FileOutput::fail(const char* what, int err) {
    if (error_.empty()) error_ = std::string(what) + ": " + std::strerror(err);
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
        temporary_ = path + ".partial-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
        // 0666 less the umask: the file gets the permissions any new file of the user gets.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd_ >= 0) return true;
        if (errno != EEXIST) break;
    }
    const int err = errno;
    temporary_.clear();
    return fail("cannot write", err);
}

bool FileOutput::write(const void* data, size_t size) {
    if (fd_ < 0) return fail("cannot write", failed() ? EIO : EBADF);
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd_, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        // A write that takes nothing is a full device that does not say so.
        if (n <= 0) return fail("cannot write", n < 0 ? errno : ENOSPC);
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

bool FileOutput::close() {
    if (closed_) return !failed();
    if (fd_ < 0) return fail("cannot write", failed() ? EIO : EBADF);
    const int fd = fd_;
    fd_ = -1;
    closed_ = true;
    // A network or quota file system may report the failure of earlier writes only here.
    if (::close(fd) != 0) return fail("cannot write", errno);
    return true;
}

bool FileOutput::commit() {
    if (!close()) return false;
    if (std::rename(temporary_.c_str(), path_.c_str()) != 0) return fail("cannot write", errno);
    temporary_.clear();
    return true;
}

void FileOutput::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) unlink(temporary_.c_str());
    temporary_.clear();
}

bool writeWholeFile(const std::string& path, std::string_view bytes, std::string* error) {
    FileOutput out;
    if (out.open(path) && out.write(bytes) && out.commit()) return true;
    *error = out.error();
    return false;
}
