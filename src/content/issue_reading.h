// Reading an issue folder at run time, as the build reads it: the issue compiler's checks
// (tools/issue-compiler, the korvane_issue_checks library) define this, and only the programs that
// read a folder when they run link them (korvane and korvane-shot for --issue DIR).
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace korvane::content {

struct IssueInMemory;

struct IssueReading {
    bool ok = false;                    // the folder keeps every rule: the IssueInMemory is whole
    int errorCount = 0;
    std::vector<std::string> messages;  // as the build prints them, in order (errors and warnings)
    std::vector<std::string> errors;    // the error messages among them
};

// Reads and checks the folder (its name as given stands in the messages) into *out; every message
// is also printed to `print` unless it is null. renderTune(file under assets/) says whether a tune
// gets its trial render (the build renders every one).
IssueReading readIssueFolder(const std::string& dir, IssueInMemory* out,
                             const std::function<bool(const std::string& asset)>& renderTune, std::FILE* print);

}  // namespace korvane::content
