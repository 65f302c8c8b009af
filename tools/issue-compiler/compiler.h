// The issue compiler: reads the issue folder, checks every rule the engine relies on, and writes
// the sources of the korvane_issue library.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Collects errors and warnings in the form "file:line:column: message"; any error fails the run.
class Diagnostics {
public:
    void error(const std::string& file, int line, int column, const std::string& message);
    void error(const std::string& file, const std::string& message);  // no line: whole file or a byte offset
    void warning(const std::string& file, int line, int column, const std::string& message);
    int errorCount() const { return errors_; }

private:
    int errors_ = 0;
};

// The folder as the user named it (used in messages) and its files.
struct IssueFolder {
    std::string dir;  // as given on the command line, without a trailing slash
    std::string path(const std::string& relative) const { return dir + "/" + relative; }
};

bool readFile(const std::string& path, std::vector<uint8_t>* bytes);
bool fileExists(const std::string& path);
// Writes the whole file (always, so the build sees a fresh output after every successful run).
bool writeFile(const std::string& path, const std::string& text);

// A C++ string literal holding the bytes exactly (octal escapes for everything not plain ASCII).
std::string cppLiteral(const std::string& bytes);

// The issue file: number, month, year and the status panel's heading.
struct IssueFacts {
    int number = 0;
    int month = 0;
    int year = 0;
    std::string heading;
};
bool checkIssueFile(const IssueFolder& issue, Diagnostics& diag, IssueFacts* facts);

// Texts: the issue file, pages, ticker, intro texts, tune credits. Writes <out>/issue_texts.cpp when all is well.
bool compileTexts(const IssueFolder& issue, const std::string& outDir, Diagnostics& diag);
// Assets: sizes, headers and a trial render of every tune. Writes <out>/issue_assets.S and
// <out>/issue_assets.cpp when all is well.
bool compileAssets(const IssueFolder& issue, const std::string& outDir, Diagnostics& diag);
