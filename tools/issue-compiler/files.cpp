// The compiler's contact with the file system and the build log: reading the issue's files
// defensively, writing the generated sources atomically, and the messages.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <string>

#include "compiler.h"
#include "file_output.h"

void Diagnostics::emit(const std::string& file, const std::string& text, bool isError) {
    auto count = std::find_if(files_.begin(), files_.end(), [&](const FileCount& c) { return c.file == file; });
    if (count == files_.end()) count = files_.insert(files_.end(), FileCount{file});
    if (count->shown >= SHOWN_PER_FILE || static_cast<int>(messages_.size()) >= SHOWN_MESSAGES) {
        ++(isError ? count->errorsNotShown : count->warningsNotShown);
        return;
    }
    ++count->shown;
    messages_.push_back(text);
    if (stream_) std::fprintf(stream_, "%s\n", text.c_str());
}

void Diagnostics::error(const std::string& file, int line, int column, const std::string& message) {
    ++errors_;
    emit(file, file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + message, true);
}

void Diagnostics::error(const std::string& file, const std::string& message) {
    ++errors_;
    emit(file, file + ": error: " + message, true);
}

void Diagnostics::warning(const std::string& file, int line, int column, const std::string& message) {
    emit(file, file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": warning: " + message, false);
}

void Diagnostics::reportNotShown() {
    auto plural = [](int n, const char* what) { return std::to_string(n) + " more " + what + (n == 1 ? "" : "s"); };
    for (const FileCount& c : files_) {
        if (c.errorsNotShown == 0 && c.warningsNotShown == 0) continue;
        std::string text = c.file + ": ";
        if (c.errorsNotShown > 0) text += plural(c.errorsNotShown, "error");
        if (c.errorsNotShown > 0 && c.warningsNotShown > 0) text += " and ";
        if (c.warningsNotShown > 0) text += plural(c.warningsNotShown, "warning");
        text += " not shown";
        messages_.push_back(text);
        if (stream_) std::fprintf(stream_, "%s\n", text.c_str());
    }
}

std::string realPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved) return "";
    std::string out = resolved;
    std::free(resolved);
    return out;
}

namespace {

std::string byteCount(size_t n) { return std::to_string(n) + " bytes"; }

}  // namespace

bool readIssueFile(const IssueFolder& issue, const std::string& relative, size_t maxBytes, std::vector<uint8_t>* bytes,
                   Diagnostics& diag) {
    const std::string file = issue.path(relative);
    bytes->clear();
    const std::string real = realPath(file);
    const int missing = real.empty() ? errno : 0;
    const std::string root = realPath(issue.dir);
    if (root.empty() || real.empty()) {
        diag.error(file, missing == ELOOP ? "a link that leads round in a loop" : "missing or unreadable");
        return false;
    }
    if (real.compare(0, root.size() + 1, root + "/") != 0) {
        diag.error(file, "is a link to " + real + ", outside the issue folder: put the file itself into the folder");
        return false;
    }
    if (issue.filesRead) issue.filesRead->push_back(real);
    // Non-blocking, so that opening a FIFO or a device never waits; the type is checked on the
    // descriptor itself, so nothing can be swapped in between.
    int fd = open(real.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        diag.error(file, "missing or unreadable");
        return false;
    }
    struct stat st {};
    bool ok = false;
    if (fstat(fd, &st) != 0) {
        diag.error(file, "missing or unreadable");
    } else if (S_ISDIR(st.st_mode)) {
        diag.error(file, "is a folder; a file of that name is needed");
    } else if (!S_ISREG(st.st_mode)) {
        diag.error(file, "is not a regular file (a device, FIFO or socket)");
    } else if (static_cast<unsigned long long>(st.st_size) > maxBytes) {
        diag.error(file, "is " + byteCount(static_cast<size_t>(st.st_size)) + "; at most " + byteCount(maxBytes) +
                             " are allowed");
    } else {
        // Reads to the end, whatever the size said: the file may grow meanwhile, but never past the limit.
        bytes->resize(static_cast<size_t>(st.st_size) + 1);
        size_t have = 0;
        ok = true;
        for (;;) {
            if (have == bytes->size()) {
                if (have > maxBytes) break;
                bytes->resize(std::min(maxBytes + 1, have * 2 + 4096));
            }
            ssize_t n = read(fd, bytes->data() + have, bytes->size() - have);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                diag.error(file, std::string("cannot be read: ") + std::strerror(errno));
                ok = false;
                break;
            }
            if (n == 0) break;
            have += static_cast<size_t>(n);
        }
        if (ok && have > maxBytes) {
            diag.error(file, "is more than " + byteCount(maxBytes) + "; at most " + byteCount(maxBytes) + " are allowed");
            ok = false;
        }
        bytes->resize(ok ? have : 0);
    }
    close(fd);
    return ok;
}

bool writeFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files, Diagnostics& diag) {
    std::vector<FileOutput> outputs(files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const auto& [path, text] = files[i];
        if (!outputs[i].open(path) || !outputs[i].write(text) || !outputs[i].close()) {
            diag.error(path, outputs[i].error());
            return false;  // the outputs discard their temporary files
        }
    }
    for (size_t i = 0; i < files.size(); ++i) {
        if (!outputs[i].commit()) {
            diag.error(files[i].first, outputs[i].error());
            return false;
        }
    }
    return true;
}

bool makeDepfile(const std::string& target, const std::vector<std::string>& prerequisites, std::string* rule,
                 std::string* why) {
    auto escaped = [&](const std::string& path, std::string* out) {
        for (unsigned char c : path) {
            if (c < 32 || c == 127 || c == ';' || c == ':' || c == '|' || c == '\\') {
                char buf[16];
                std::snprintf(buf, sizeof buf, c >= 32 && c != 127 ? "'%c'" : "byte 0x%02X", c);
                *why = path + ": the path holds " + buf + ", which a build rule cannot carry in a file name";
                return false;
            }
            if (c == ' ' || c == '#') *out += '\\';
            if (c == '$') *out += '$';
            *out += static_cast<char>(c);
        }
        return true;
    };
    rule->clear();
    if (!escaped(target, rule)) return false;
    *rule += ":";
    for (const std::string& p : prerequisites) {
        *rule += " \\\n ";
        if (!escaped(p, rule)) return false;
    }
    *rule += "\n";
    return true;
}

bool addDepfile(const std::string& depfile, std::vector<std::pair<std::string, std::string>>& outputs,
                const std::vector<std::string>& filesRead, Diagnostics& diag) {
    if (depfile.empty()) return true;
    // The target as the build names it: the first output's absolute path.
    const std::string& first = outputs.front().first;
    const size_t slash = first.rfind('/');
    std::string folder = realPath(slash == std::string::npos ? "." : first.substr(0, slash));
    if (folder.empty()) {
        diag.error(first, "cannot write: the output folder does not exist");
        return false;
    }
    std::string rule, why;
    const std::string name = slash == std::string::npos ? first : first.substr(slash + 1);
    if (!makeDepfile(folder + "/" + name, filesRead, &rule, &why)) {
        diag.error(depfile, why);
        return false;
    }
    outputs.emplace_back(depfile, rule);
    return true;
}

namespace {

std::string octal(unsigned char c) {
    char buf[5];
    std::snprintf(buf, sizeof buf, "\\%03o", c);
    return buf;
}

}  // namespace

std::string cppLiteral(const std::string& bytes) {
    // Octal escapes always take three digits, so a digit after one cannot join it.
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 32 && c < 127) {
            out += static_cast<char>(c);
        } else {
            out += octal(c);
        }
    }
    return out + "\"";
}

std::string commentSafe(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c >= 32 && c < 127 && c != '*' && c != '\\' && c != '"')
            out += static_cast<char>(c);
        else
            out += octal(c);
    }
    return out + "\"";
}

std::string asmLiteral(const std::string& bytes) {
    std::string out = "\"";
    for (unsigned char c : bytes) {
        if (c >= 32 && c < 127 && c != '"' && c != '\\')
            out += static_cast<char>(c);
        else
            out += octal(c);
    }
    return out + "\"";
}
