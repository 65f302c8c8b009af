// The few calls on files that differ between the systems the tools and the program's --issue run
// on, each with one behaviour everywhere: a real path, a file opened for reading that is never a
// link swapped in, and the system's words for an error. Paths are UTF-8 in all our code; on
// Windows they become UTF-16 only at the system's own calls, so names of any language work.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// The real path of a file or folder: every link followed, "." and ".." gone (on Windows the path
// the system finally opens, with backslashes and without its "\\?\" prefix). "" when there is
// nothing there or it cannot be reached; *loop (when given) then says whether links led round in a
// loop.
std::string resolvedPath(const std::string& path, bool* loop = nullptr);

// True when the real path `file` lies inside the folder whose real path is `folder`.
bool isInsideFolder(const std::string& folder, const std::string& file);

// A file of a resolved path opened for reading. A link at that name is not followed (one swapped
// in after the path was resolved counts as missing), and opening never waits on a FIFO or device.
class InputFile {
public:
    enum Kind { MISSING, REGULAR, FOLDER, OTHER /* a device, FIFO or socket */ };

    InputFile() = default;
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    // What is there. Only a REGULAR file is kept open; its size is then known.
    Kind open(const std::string& realPath);
    uint64_t size() const { return size_; }
    // Up to `n` bytes: the count, 0 at the end, -1 with the system's words in *error.
    long long read(void* data, size_t n, std::string* error);

private:
    intptr_t file_ = -1;  // a descriptor, or on Windows a handle
    uint64_t size_ = 0;
};

// The system's words for its last error (errno, or on Windows GetLastError()).
std::string lastSystemError();

#ifdef _WIN32
std::wstring widePath(const std::string& utf8);
std::string utf8Path(const std::wstring& wide);
#endif
