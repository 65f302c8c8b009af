// Preloaded into a tool under test (LD_PRELOAD): writes to regular files fail as on a full disk.
// The first FAILING_WRITES_AFTER bytes of each file (default 0) are written, the write that
// crosses the limit is cut short there, and every write after it fails with ENOSPC. Writes to
// anything else (the terminal, pipes) pass, so the tool's messages still arrive.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

ssize_t write(int fd, const void* data, size_t size) {
    static ssize_t (*real)(int, const void*, size_t);
    if (!real) real = (ssize_t(*)(int, const void*, size_t))dlsym(RTLD_NEXT, "write");
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return real(fd, data, size);
    const char* limitText = getenv("FAILING_WRITES_AFTER");
    const off_t limit = limitText ? (off_t)atoll(limitText) : 0;
    // The tools write their files from the front, so the offset is what was written so far.
    const off_t at = lseek(fd, 0, SEEK_CUR);
    if (at < 0 || at >= limit) {
        errno = ENOSPC;
        return -1;
    }
    if ((off_t)size > limit - at) size = (size_t)(limit - at);
    return real(fd, data, size);
}
