// The issue compiler: reads the issue folder, checks every rule the engine relies on, and writes
// the sources of the korvane_issue library. Its reading and checking is a library of its own
// (korvane_issue_checks): the build's compiler and the program's --issue read a folder the same
// way, into an IssueInMemory or into the messages that say where it breaks a rule.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "content/issue_data.h"
#include "content/issue_reading.h"

// Collects errors and warnings in the form "file:line:column: message"; any error fails the run.
// Messages come out file by file, in the order the files were first named, and within a file in
// line and column order (a message about the whole file or a byte of it first, as it came), each
// once. At most SHOWN_PER_FILE messages of each file (the first by place) and SHOWN_MESSAGES in all
// are shown; the rest are counted and summed up per file, so a file full of faults cannot flood the
// build log or hide the other files' messages. A message is at most MESSAGE_MAX_BYTES long besides
// its place, and what a terminal would not show as it stands is written escaped (shownText).
class Diagnostics {
public:
    static constexpr int SHOWN_MESSAGES = 100;
    static constexpr int SHOWN_PER_FILE = 20;
    static constexpr size_t MESSAGE_MAX_BYTES = 400;

    void error(const std::string& file, int line, int column, const std::string& message);
    void error(const std::string& file, const std::string& message);  // no line: whole file or a byte offset
    void warning(const std::string& file, int line, int column, const std::string& message);
    int errorCount() const { return errors_; }
    // Prints the shown messages in their order, then "file: N more errors and M more warnings not
    // shown" for every file that had more. Nothing is printed before: the order needs them all.
    void reportNotShown();

    // Where the printed messages go (stderr by default; null keeps them in `messages` only).
    void printTo(std::FILE* stream) { stream_ = stream; }
    // The shown ones in their order; after reportNotShown, its lines too.
    const std::vector<std::string>& messages() const;

private:
    struct Message {
        int line;  // 0: the whole file, or a byte of it
        int column;
        long order;  // as it came
        bool isError;
        std::string text;
    };
    struct FileMessages {
        std::string file;
        std::vector<Message> kept;  // the first SHOWN_PER_FILE by place, sorted
        int errorsNotShown = 0;
        int warningsNotShown = 0;
    };
    void add(const std::string& file, int line, int column, bool isError, const std::string& text);
    // The shown messages in order; counts those past SHOWN_MESSAGES into *notShown when given.
    std::vector<std::string> ordered(std::vector<FileMessages>* notShown) const;

    std::FILE* stream_ = stderr;
    std::vector<FileMessages> files_;
    std::vector<std::string> summary_;
    mutable std::vector<std::string> messages_;
    long count_ = 0;
    int errors_ = 0;
};

// The text as a message shows it: valid UTF-8 that prints stays as it stands (box drawing and the
// rest of code page 437 included); control characters (C0, DEL, C1), the bidirectional controls
// U+202A..U+202E and U+2066..U+2069, and bytes that are not UTF-8 are written escaped: \x0A, \u202E,
// \xFF. So a file can neither move the terminal's cursor nor turn the text around.
std::string shownText(std::string_view text);
// A piece of a line for a message, in quotes: at most `chars` characters of it, "..." where cut.
std::string quotedExcerpt(std::string_view text, size_t chars = 40);

// The folder as the user named it (used in messages) and its files.
struct IssueFolder {
    std::string dir;  // as given on the command line, without a trailing slash
    std::string path(const std::string& relative) const { return dir + "/" + relative; }
    // When set, the real path of every file read is added: the build's dependencies.
    std::vector<std::string>* filesRead = nullptr;
};

// The largest file of each kind the compiler reads: far above what the engine can show or play,
// small enough that a wrong file cannot exhaust memory.
constexpr size_t MAX_TEXT_FILE_BYTES = 4u << 20;
constexpr size_t MAX_ASSET_FILE_BYTES = 16u << 20;

// Reads a file of the issue folder into *bytes. Only a regular file of at most maxBytes whose real
// place is inside the folder is read; otherwise the fault is reported against the file ("missing
// or unreadable", a folder, a device or FIFO, too large, a link out of the folder) and false is
// returned. Never blocks on a FIFO or device.
bool readIssueFile(const IssueFolder& issue, const std::string& relative, size_t maxBytes, std::vector<uint8_t>* bytes,
                   Diagnostics& diag);

// Writes every (path, text) or none: each goes to a temporary file beside its target, and only
// when all are complete are they renamed into place. Reports the failing file.
bool writeFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files, Diagnostics& diag);

// The make rule (a depfile) that names `prerequisites` as what `target` is made from, spaces, '#'
// and '$' escaped; false with *why set when a path holds a character that no make rule can carry
// as a file name (a control character, ';', ':', '|' or '\\').
bool makeDepfile(const std::string& target, const std::vector<std::string>& prerequisites, std::string* rule,
                 std::string* why);

// Adds the depfile (when its path is not empty) to the outputs: the first output's rule, made from
// the files read. False, with the fault reported, when a path cannot be written in a rule.
bool addDepfile(const std::string& depfile, std::vector<std::pair<std::string, std::string>>& outputs,
                const std::vector<std::string>& filesRead, Diagnostics& diag);

// One piece of the web edition's reader data (content/assets.h), appended to `file`.
void appendReaderDataPiece(std::string& file, korvane::content::ReaderDataKind kind, uint32_t number, std::string_view bytes);

// The real path of a file or folder, or "" when it does not exist.
std::string realPath(const std::string& path);

// A C++ string literal holding the bytes exactly (octal escapes for everything not plain ASCII).
std::string cppLiteral(const std::string& bytes);
// A file name as it may stand inside a comment of a generated C++ or assembler source: quoted,
// with every byte that could end the comment or the line ('*', control characters, non-ASCII)
// written as an octal escape.
std::string commentSafe(const std::string& text);
// A GNU assembler string literal holding the bytes exactly.
std::string asmLiteral(const std::string& bytes);

// The issue file: number, month, year and the status panel's heading.
struct IssueFacts {
    int number = 0;
    int month = 0;
    int year = 0;
    std::string heading;
};
bool checkIssueFile(const IssueFolder& issue, Diagnostics& diag, IssueFacts* facts);

// The issue's facts for the build's packaging, as CMake code: KORVANE_ISSUE_NUMBER, _MONTH, _YEAR
// and _HEADING. The package's version and name, its changelog and control file are made from it.
std::string factsForCmake(const IssueFacts& facts);

// Texts: the issue file, pages, ticker, intro texts, tune credits, into *out (the fields of the
// texts). True when none of them broke a rule (errors reported before the call do not count).
bool readIssueTexts(const IssueFolder& issue, Diagnostics& diag, korvane::content::IssueInMemory* out);
// The same, then writes <out>/issue_texts.cpp and <out>/issue_facts.cmake when all is well, and,
// when `depfile` is given, the files read there. With `readerData`, the pages are left out of
// issue_texts.cpp and written there instead, as the web edition's reader data.
bool compileTexts(const IssueFolder& issue, const std::string& outDir, Diagnostics& diag,
                  const std::string& depfile = "", const std::string& readerData = "");

// Which tunes get a trial render (the file name under assets/). The build plays every tune; an
// in-process fuzz run plays only the tune it changed, and the SID tune (a whole emulated chip)
// only now and then.
struct AssetChecks {
    std::function<bool(const std::string& asset)> render = [](const std::string&) { return true; };
};
// Assets: sizes, headers and a trial render of every tune; each file's bytes into out->assets.
// True when none of them broke a rule.
bool readIssueAssets(const IssueFolder& issue, Diagnostics& diag, korvane::content::IssueInMemory* out,
                     const AssetChecks& checks = AssetChecks{});
// The same, then writes <out>/issue_assets.S and <out>/issue_assets.cpp when all is well, and,
// when `depfile` is given, the files read there. With `readerData`, the assets the intro does not
// use are left out of the sources and written there instead, as the web edition's reader data.
bool compileAssets(const IssueFolder& issue, const std::string& outDir, Diagnostics& diag,
                   const AssetChecks& checks = AssetChecks{}, const std::string& depfile = "",
                   const std::string& readerData = "");

// The whole folder: texts, then assets. True when it keeps every rule; *out is whole only then.
bool readIssue(const IssueFolder& issue, Diagnostics& diag, korvane::content::IssueInMemory* out, const AssetChecks& checks = AssetChecks{});
