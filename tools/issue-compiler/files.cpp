// The compiler's contact with the file system and the build log: reading the issue's files
// defensively, writing the generated sources atomically, and the messages.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "compiler.h"
#include "file_output.h"
#include "system_files.h"

using namespace korvane::content;

namespace {

// The length of the UTF-8 sequence starting at text[i] and its code point, or 0 when the bytes
// there are not one (a stray, overlong or surrogate sequence, or one cut off).
size_t utf8Sequence(std::string_view text, size_t i, uint32_t* codePoint) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
        *codePoint = c;
        return 1;
    }
    const size_t extra = (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : (c & 0xF8) == 0xF0 ? 3 : 0;
    if (extra == 0 || i + extra >= text.size()) return 0;
    uint32_t cp = extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    for (size_t k = 1; k <= extra; ++k) {
        const unsigned char cc = static_cast<unsigned char>(text[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (cc & 0x3F);
    }
    static const uint32_t SMALLEST[4] = {0, 0x80, 0x800, 0x10000};
    if (cp < SMALLEST[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    *codePoint = cp;
    return extra + 1;
}

bool hiddenOrMoving(uint32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || (cp >= 0x202A && cp <= 0x202E) || (cp >= 0x2066 && cp <= 0x2069);
}

}  // namespace

std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        const size_t n = utf8Sequence(text, i, &cp);
        char buf[16];
        if (n == 0) {
            std::snprintf(buf, sizeof buf, "\\x%02X", static_cast<unsigned char>(text[i]));
            out += buf;
            ++i;
            continue;
        }
        if (hiddenOrMoving(cp)) {
            std::snprintf(buf, sizeof buf, cp < 0x80 ? "\\x%02X" : "\\u%04X", cp);
            out += buf;
        } else {
            out.append(text.substr(i, n));
        }
        i += n;
    }
    return out;
}

std::string quotedExcerpt(std::string_view text, size_t chars) {
    size_t end = 0;
    for (size_t n = 0; end < text.size() && n < chars; ++n) {
        uint32_t cp = 0;
        const size_t length = utf8Sequence(text, end, &cp);
        end += length == 0 ? 1 : length;
    }
    // Appended piece by piece: "'" + a string trips g++ 12's -Wrestrict at -O2 (a false alarm).
    std::string quoted = "'";
    quoted += text.substr(0, end);
    quoted += end < text.size() ? "...'" : "'";
    return quoted;
}

void Diagnostics::add(const std::string& file, int line, int column, bool isError, const std::string& text) {
    auto found = std::find_if(files_.begin(), files_.end(), [&](const FileMessages& f) { return f.file == file; });
    if (found == files_.end()) found = files_.insert(files_.end(), FileMessages{file, {}, 0, 0});
    std::string shown = shownText(text);
    if (shown.size() > MESSAGE_MAX_BYTES + file.size() + 32) {
        // Cut at a character's start, so the escaped text stays whole.
        size_t cut = MESSAGE_MAX_BYTES + file.size() + 32;
        while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
        shown = shown.substr(0, cut) + "...";
    }
    std::vector<Message>& kept = found->kept;
    for (const Message& m : kept)
        if (m.line == line && m.column == column && m.text == shown) return;  // said already
    Message message{line, column, count_++, isError, std::move(shown)};
    auto before = [](const Message& a, const Message& b) {
        return a.line != b.line ? a.line < b.line : a.column != b.column ? a.column < b.column : a.order < b.order;
    };
    if (static_cast<int>(kept.size()) == SHOWN_PER_FILE) {
        if (!before(message, kept.back())) {
            ++(isError ? found->errorsNotShown : found->warningsNotShown);
            return;
        }
        ++(kept.back().isError ? found->errorsNotShown : found->warningsNotShown);
        kept.pop_back();
    }
    kept.insert(std::upper_bound(kept.begin(), kept.end(), message, before), std::move(message));
}

void Diagnostics::error(const std::string& file, int line, int column, const std::string& message) {
    ++errors_;
    add(file, line, column, true, file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": error: " + message);
}

void Diagnostics::error(const std::string& file, const std::string& message) {
    ++errors_;
    add(file, 0, 0, true, file + ": error: " + message);
}

void Diagnostics::warning(const std::string& file, int line, int column, const std::string& message) {
    add(file, line, column, false, file + ":" + std::to_string(line) + ":" + std::to_string(column) + ": warning: " + message);
}

std::vector<std::string> Diagnostics::ordered(std::vector<FileMessages>* notShown) const {
    std::vector<std::string> out;
    if (notShown) *notShown = files_;
    for (size_t f = 0; f < files_.size(); ++f) {
        for (const Message& m : files_[f].kept) {
            if (static_cast<int>(out.size()) < SHOWN_MESSAGES)
                out.push_back(m.text);
            else if (notShown)
                ++(m.isError ? (*notShown)[f].errorsNotShown : (*notShown)[f].warningsNotShown);
        }
    }
    return out;
}

const std::vector<std::string>& Diagnostics::messages() const {
    messages_ = ordered(nullptr);
    messages_.insert(messages_.end(), summary_.begin(), summary_.end());
    return messages_;
}

void Diagnostics::reportNotShown() {
    auto plural = [](int n, const char* what) { return std::to_string(n) + " more " + what + (n == 1 ? "" : "s"); };
    std::vector<FileMessages> counts;
    const std::vector<std::string> shown = ordered(&counts);
    summary_.clear();
    for (const FileMessages& c : counts) {
        if (c.errorsNotShown == 0 && c.warningsNotShown == 0) continue;
        std::string text = shownText(c.file) + ": ";
        if (c.errorsNotShown > 0) text += plural(c.errorsNotShown, "error");
        if (c.errorsNotShown > 0 && c.warningsNotShown > 0) text += " and ";
        if (c.warningsNotShown > 0) text += plural(c.warningsNotShown, "warning");
        text += " not shown";
        summary_.push_back(text);
    }
    if (!stream_) return;
    for (const std::string& m : shown) std::fprintf(stream_, "%s\n", m.c_str());
    for (const std::string& m : summary_) std::fprintf(stream_, "%s\n", m.c_str());
}

std::string realPath(const std::string& path) { return resolvedPath(path); }

namespace {

std::string byteCount(size_t n) { return std::to_string(n) + " bytes"; }

}  // namespace

bool readIssueFile(const IssueFolder& issue, const std::string& relative, size_t maxBytes, std::vector<uint8_t>* bytes,
                   Diagnostics& diag) {
    const std::string file = issue.path(relative);
    bytes->clear();
    bool loop = false;
    const std::string real = resolvedPath(file, &loop);
    const std::string root = resolvedPath(issue.dir);
    if (root.empty() || real.empty()) {
        diag.error(file, loop ? "a link that leads round in a loop" : "missing or unreadable");
        return false;
    }
    if (!isInsideFolder(root, real)) {
        diag.error(file, "is a link to " + real + ", outside the issue folder: put the file itself into the folder");
        return false;
    }
    if (issue.filesRead) issue.filesRead->push_back(real);
    InputFile in;
    switch (in.open(real)) {
    case InputFile::MISSING:
        diag.error(file, "missing or unreadable");
        return false;
    case InputFile::FOLDER:
        diag.error(file, "is a folder; a file of that name is needed");
        return false;
    case InputFile::OTHER:
        diag.error(file, "is not a regular file (a device, FIFO or socket)");
        return false;
    case InputFile::REGULAR:
        break;
    }
    if (in.size() > maxBytes) {
        diag.error(file, "is " + byteCount(static_cast<size_t>(in.size())) + "; at most " + byteCount(maxBytes) +
                             " are allowed");
        return false;
    }
    // Reads to the end, whatever the size said: the file may grow meanwhile, but never past the limit.
    bytes->resize(static_cast<size_t>(in.size()) + 1);
    size_t have = 0;
    for (;;) {
        if (have == bytes->size()) {
            if (have > maxBytes) break;
            bytes->resize(std::min(maxBytes + 1, have * 2 + 4096));
        }
        std::string why;
        const long long n = in.read(bytes->data() + have, bytes->size() - have, &why);
        if (n < 0) {
            diag.error(file, "cannot be read: " + why);
            bytes->clear();
            return false;
        }
        if (n == 0) break;
        have += static_cast<size_t>(n);
    }
    if (have > maxBytes) {
        diag.error(file, "is more than " + byteCount(maxBytes) + "; at most " + byteCount(maxBytes) + " are allowed");
        bytes->clear();
        return false;
    }
    bytes->resize(have);
    return true;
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

void appendReaderDataPiece(std::string& file, ReaderDataKind kind, uint32_t number, std::string_view bytes) {
    for (uint32_t word : {static_cast<uint32_t>(kind), number, static_cast<uint32_t>(bytes.size())})
        for (int shift = 0; shift < 32; shift += 8) file += static_cast<char>(word >> shift & 0xFF);
    file += bytes;
    file.append((4 - bytes.size() % 4) % 4, '\0');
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
        // '?' escaped too: "??/" and the other trigraphs stay what they are, without a warning.
        if (c == '"' || c == '\\' || c == '?') {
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
