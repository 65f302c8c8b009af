// Files written whole or not at all. The bytes go to a temporary file beside the target (its name
// followed by ".partial-PID-N"); every write and the close are checked, and only a complete file
// is renamed to the target's name. A failed or abandoned output removes its temporary file, so a
// full disk or a lost device never leaves a cut-off file under the name a reader looks for, and a
// file that was there before stays as it was. On Windows the rename replaces the target the same
// way (MoveFileExW), and the names are UTF-8 as everywhere in our code.
//
// Used by the tools that write what others read: the issue compiler's generated sources,
// korvane-shot's frames, korvane-icon's icons and the engine's tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class FileOutput {
public:
    FileOutput() = default;
    ~FileOutput();  // an output not committed is discarded
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    // Starts the file `path` (its folder must exist). False when no temporary file can be made.
    bool open(const std::string& path);
    // Appends the bytes, all of them or none: a failed or short write that cannot be completed
    // fails the output and removes its temporary file.
    bool write(const void* data, size_t size);
    bool write(std::string_view bytes) { return write(bytes.data(), bytes.size()); }
    // Closes the temporary file, checking that the last bytes reached it. commit() closes too.
    bool close();
    // Renames the complete file to its name.
    bool commit();
    // Removes the temporary file; nothing is written under the target's name.
    void discard();

    bool failed() const { return !error_.empty(); }
    // Why the output failed: "cannot write: No space left on device". The caller names the file.
    const std::string& error() const { return error_; }
    const std::string& path() const { return path_; }

private:
    bool fail(const std::string& why);

    std::string path_, temporary_, error_;
    intptr_t file_ = -1;  // a descriptor, or on Windows a handle
    bool closed_ = false;
};

// One whole file in one call; false with *error set ("cannot write: ...") when it failed.
bool writeWholeFile(const std::string& path, std::string_view bytes, std::string* error);
