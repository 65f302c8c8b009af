// The issue's content tables, filled once at start-up and read-only afterwards (except the two
// runtime fields of the ButtonTable, which the menu owns). Element 0 of every numbered table exists
// and stays empty. Texts are code page 437 byte strings.
#pragma once

#include <cstdint>
#include <string>

#include "content/tables.h"

namespace korvane::content {

constexpr int SPRITE_COUNT = 5;

// [line][page]; column 0 and line 0 stay empty.
extern std::string PageStore[PAGE_STORE_LINES][PAGE_COUNT + 1];
// [line][page]: colour variant 1..8 of each page line up to the line before the end tag, else 0.
extern int32_t LineColourTable[PAGE_STORE_LINES][PAGE_COUNT + 1];

extern std::string PageTitles[PAGE_COUNT + 1];

struct TuneEntry {
    std::string title;
    std::string composer;
    const uint8_t* module = nullptr;
    int32_t size = 0;
};
extern TuneEntry TuneTable[TUNE_COUNT + 1];

extern std::string IssueHeading;
extern std::string TickerText;

struct IntroTextSet {
    std::string lines[INTRO_LINE_COUNT + 1];  // 1..5
    std::string scroller;                     // 61 spaces, then the message
};
extern IntroTextSet NormalIntroTextSet;
extern IntroTextSet AlternativeIntroTextSet;

// 16 x 16 pointer images, row-major, colour 0 transparent; 257 elements of which 0..255 are drawn.
constexpr int SPRITE_SIZE = 16;
extern uint32_t PointerSprites[SPRITE_COUNT + 1][257];

struct ButtonRow {
    int32_t x = 0, y = 0, w = 0, h = 0;  // covers columns x..x+w and rows y..y+h, both inclusive
    int32_t hoverAlpha = 0;              // glow strength 0..125 (runtime, owned by the menu)
    int32_t red = 0, green = 0, blue = 0;
    int32_t isHot = 0;                   // pointer inside this frame (runtime, owned by the menu)
};
extern ButtonRow ButtonTable[BUTTON_COUNT + 1];

// The issue the tables are loaded from: the one compiled in (nullptr, the plain start) or one read
// from a folder at run time (korvane --issue DIR), which must outlive its use. loadIssue and
// reloadIssueTexts read it, and issueAsset (content/assets.h) gives its assets.
struct IssueInMemory;
void useIssue(const IssueInMemory* issue);
const IssueInMemory* issueInUse();

// Start-up loads the issue with loadIssue, which takes the steps below in this order: the status
// panel's heading from the issue, loadIntroTextSets, createButtonTable, loadTuneTableAndTitles, the
// ticker's lead spaces, loadContent.
void loadIssue();
void loadIntroTextSets();  // both sets; the normal one converted to upper case
void createButtonTable();  // rows 0..21, all fields 0
void loadTuneTableAndTitles();
void loadContent();        // pages, ticker message, pointer images, button values, then preprocessPages
void preprocessPages();
// After useIssue with another issue while the reader runs: the heading, both intro sets, the tune
// titles and modules, the pages (PageStore and LineColourTable anew) and the ticker's text; the
// ButtonTable, with the menu's glows, and the pointer images stay as they are.
void reloadIssueTexts();

// One colour tag line's variant (1..8), or 0 when the line is not exactly a colour tag.
int colourTagVariant(const std::string& line);
// True when the line is exactly one of "<H1>" .. "<H13>"; sets *style to 1..13.
bool isHeadingTag(const std::string& line, int* style);

}  // namespace korvane::content
