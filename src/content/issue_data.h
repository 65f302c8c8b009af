// The issue's texts as the issue compiler emits them: code page 437 bytes, no terminating tag
// handling (the page lines include the "<END>" line).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "content/assets.h"
#include "content/content.h"

namespace korvane::content {

struct IssuePageSource {
    const char* const* lines;  // lines[0] is page line 1
    int lineCount;             // up to and including the "<END>" line
};

extern const int IssueNumber;                             // from the issue file
extern const int IssueMonth;                              // 1..12
extern const int IssueYear;
extern const char* const IssueHeadingText;                // the status panel's heading
extern const IssuePageSource IssuePages[PAGE_COUNT + 1];  // 1..13
extern const char* const IssueTickerPieces[];             // appended to the 101 spaces in order
extern const int IssueTickerPieceCount;
extern const char* const IssueIntroNormalLines[INTRO_LINE_COUNT + 1];
extern const char* const IssueIntroNormalPieces[];
extern const int IssueIntroNormalPieceCount;
extern const char* const IssueIntroAlternativeLines[INTRO_LINE_COUNT + 1];
extern const char* const IssueIntroAlternativePieces[];
extern const int IssueIntroAlternativePieceCount;
extern const char* const IssueTuneTitles[TUNE_COUNT + 1];
extern const char* const IssueTuneComposers[TUNE_COUNT + 1];

// A whole issue held in memory, as the issue compiler reads it from a folder (the build writes the
// same data into the program; `korvane --issue DIR` shows it instead of the compiled-in one). The
// texts are what the generated sources hold: code page 437, the normal intro set in upper case.
struct IssueInMemory {
    int number = 0, month = 0, year = 0;
    std::string heading;
    std::vector<std::string> pages[PAGE_COUNT + 1];  // 1..13: lines 1.. up to and including "<END>"
    std::vector<std::string> tickerPieces;
    std::string introNormalLines[INTRO_LINE_COUNT + 1];  // 1..5
    std::vector<std::string> introNormalPieces;
    std::string introAlternativeLines[INTRO_LINE_COUNT + 1];
    std::vector<std::string> introAlternativePieces;
    std::string tuneTitles[TUNE_COUNT + 1];  // 1..4
    std::string tuneComposers[TUNE_COUNT + 1];
    std::vector<uint8_t> assets[ISSUE_ASSET_COUNT];
};

}  // namespace korvane::content
