// The issue file (issue.txt): the issue's number, the month and year it covers and the status
// panel's heading, one "name: value" a line.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "compiler.h"
#include "content/tables.h"

using namespace korvane::content;

namespace {

struct Field {
    const char* name;
    std::string* text;
    int line = 0;
};

std::string trimmed(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}

// A whole number from lo to hi, or -1.
int wholeNumber(const std::string& text, int lo, int hi) {
    if (text.empty() || text.size() > 6) return -1;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return -1;
        value = value * 10 + (c - '0');
    }
    return value >= lo && value <= hi ? value : -1;
}

}  // namespace

bool checkIssueFile(const IssueFolder& issue, Diagnostics& diag, IssueFacts* facts) {
    const std::string file = issue.path("issue.txt");
    std::vector<uint8_t> bytes;
    if (!readIssueFile(issue, "issue.txt", MAX_TEXT_FILE_BYTES, &bytes, diag)) return false;
    const int errorsBefore = diag.errorCount();
    std::string number, month, year, heading;
    Field fields[] = {{"number", &number}, {"month", &month}, {"year", &year}, {"heading", &heading}};
    std::vector<std::string> lines(1);
    for (uint8_t b : bytes) {
        if (b == '\n')
            lines.emplace_back();
        else
            lines.back() += static_cast<char>(b);
    }
    if (lines.back().empty()) lines.pop_back();
    int lineNo = 0;
    for (const std::string& raw : lines) {
        ++lineNo;
        std::string line = raw;
        if (lineNo == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        // Tabs stop the build here as in every file of the issue. The line is still read, as with
        // spaces, so that the tab is its one fault (not also a missing field).
        if (const size_t tab = line.find('\t'); tab != std::string::npos) {
            diag.error(file, lineNo, static_cast<int>(tab) + 1, "a tab (use spaces)");
            std::replace(line.begin(), line.end(), '\t', ' ');
        }
        const std::string text = trimmed(line);
        if (text.empty() || text[0] == '#') continue;
        const size_t colon = line.find(':');
        const std::string name = colon == std::string::npos ? text : trimmed(line.substr(0, colon));
        Field* field = nullptr;
        for (Field& f : fields)
            if (name == f.name) field = &f;
        const int nameColumn = static_cast<int>(line.find_first_not_of(" \t")) + 1;
        if (!field) {
            diag.error(file, lineNo, nameColumn,
                       quotedExcerpt(name) + " is not a field of the issue file (number, month, year, heading)");
            continue;
        }
        if (colon == std::string::npos) {
            diag.error(file, lineNo, nameColumn, "expected " + quotedExcerpt(name + ": value", 60));
            continue;
        }
        if (field->line != 0) {
            diag.error(file, lineNo, nameColumn,
                       "second '" + name + "' line (the first is line " + std::to_string(field->line) + ")");
            continue;
        }
        field->line = lineNo;
        *field->text = trimmed(line.substr(colon + 1));
        const size_t valueStart = line.find_first_not_of(" \t", colon + 1);
        const int valueColumn = static_cast<int>(valueStart == std::string::npos ? line.size() : valueStart) + 1;
        const std::string& value = *field->text;
        if (field->text == &number && wholeNumber(value, 1, 9999) < 0)
            diag.error(file, lineNo, valueColumn, "the issue number is a whole number from 1 to 9999");
        if (field->text == &month && wholeNumber(value, 1, 12) < 0)
            diag.error(file, lineNo, valueColumn, "the month is a number from 1 (January) to 12 (December)");
        if (field->text == &year && wholeNumber(value, 1000, 9999) < 0)
            diag.error(file, lineNo, valueColumn, "the year has four digits");
        if (field->text == &heading) {
            if (value.empty()) diag.error(file, lineNo, valueColumn, "the heading is empty");
            for (size_t i = 0; i < value.size(); ++i) {
                const unsigned char c = static_cast<unsigned char>(value[i]);
                if (c < 32 || c > 126) {
                    diag.error(file, lineNo, valueColumn + static_cast<int>(i),
                               "the heading takes plain ASCII letters, digits, spaces and punctuation");
                    break;
                }
            }
            if (value.size() > static_cast<size_t>(ISSUE_HEADING_MAX_LENGTH))
                diag.error(file, lineNo, valueColumn + ISSUE_HEADING_MAX_LENGTH,
                           "the heading is " + std::to_string(value.size()) + " characters long; the status panel shows at most " +
                               std::to_string(ISSUE_HEADING_MAX_LENGTH));
        }
    }
    for (const Field& f : fields)
        if (f.line == 0) diag.error(file, lineNo + 1, 1, std::string("no '") + f.name + ":' line");
    if (diag.errorCount() != errorsBefore) return false;
    facts->number = wholeNumber(number, 1, 9999);
    facts->month = wholeNumber(month, 1, 12);
    facts->year = wholeNumber(year, 1000, 9999);
    facts->heading = heading;
    return true;
}

std::string factsForCmake(const IssueFacts& facts) {
    // The heading is plain ASCII (checked above); within a quoted CMake argument only these three
    // characters mean something (a ';' stays as it is, and makes a list only where it is unquoted).
    std::string heading;
    for (char c : facts.heading) {
        if (c == '\\' || c == '"' || c == '$') heading += '\\';
        heading += c;
    }
    return "# Written by korvane-issue-compiler from the issue file (issue.txt): the issue's facts for\n"
           "# the package's version and name, its changelog and control file. Do not edit.\n"
           "set(KORVANE_ISSUE_NUMBER \"" + std::to_string(facts.number) + "\")\n"
           "set(KORVANE_ISSUE_MONTH \"" + std::to_string(facts.month) + "\")\n"
           "set(KORVANE_ISSUE_YEAR \"" + std::to_string(facts.year) + "\")\n"
           "set(KORVANE_ISSUE_HEADING \"" + heading + "\")\n";
}
