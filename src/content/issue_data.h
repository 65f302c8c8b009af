// The issue's texts as the issue compiler emits them: code page 437 bytes, no terminating tag
// handling (the page lines include the "<END>" line).
#pragma once

#include "content/content.h"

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
