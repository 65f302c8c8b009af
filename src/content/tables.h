// The engine's fixed tables, each written once: the page titles, the ButtonTable's rectangles, the
// markup tags, the ticker's colour codes and the limits the issue's texts must keep. The engine
// reads them from here, the issue compiler includes this header to check the issue folder, and the
// build writes them out as tables.json (korvane-tables) for the generators and test scripts.
// Nothing here depends on the issue.
#pragma once

#include <cstdint>

namespace korvane::content {

constexpr int PAGE_COUNT = 13;
constexpr int TUNE_COUNT = 4;
constexpr int BUTTON_COUNT = 21;

// --- limits of the issue's texts ---
constexpr int PAGE_STORE_LINES = 5101;       // lines 0..5100
constexpr int LAST_SHOWN_LINE = 5000;        // an end tag must stand on a line from 1 to 5000
constexpr int PAGE_LINE_MAX_LENGTH = 82;     // characters a page line may hold
constexpr int PAGE_LINE_SHOWN_LENGTH = 80;   // characters the page view shows of a line
constexpr int INTRO_LINE_COUNT = 5;
constexpr int INTRO_LINE_MAX_LENGTH = 50;    // characters of one intro line that fit the screen
constexpr int INTRO_FIRST_CHAR = 32;         // the intro font's codes: space ..
constexpr int INTRO_LAST_CHAR = 95;          // .. underscore
constexpr int CREDIT_MAX_LENGTH = 27;        // characters of a tune title or composer the status panel shows
constexpr int ISSUE_HEADING_MAX_LENGTH = 24; // characters the status panel's heading strip shows
constexpr int TICKER_LEAD_SPACES = 101;
constexpr int INTRO_SCROLLER_LEAD_SPACES = 61;

// --- page titles (the background's plates are engraved with titles 1..10) ---
inline constexpr const char* PAGE_TITLE_TEXTS[PAGE_COUNT + 1] = {
    "",
    "Editorial.",
    "Monthly Chart.",
    "Monthly Overview.",
    "Group Of The Month.",
    "Group Release Stats.",
    "Yearly Stats.",
    "Yearly Overview.",
    "Group Of The Year.",
    "Alltime Stats.",
    "Alltime Overview.",
    "Monthly Interview.",
    "Interface Help.",
    "Rules.",
};

// --- the ButtonTable's fixed values: buttons 1..21, rectangles inclusive of both ends ---
struct ButtonValues {
    int32_t x, y, w, h;          // covers columns x..x+w and rows y..y+h
    int32_t red, green, blue;    // glow colour
    const char* name;
};
inline constexpr ButtonValues BUTTON_VALUES[BUTTON_COUNT + 1] = {
    {0, 0, 0, 0, 0, 0, 0, ""},
    {72, 58, 169, 17, 140, 140, 255, "page 1"},
    {72, 77, 169, 17, 140, 140, 255, "page 2"},
    {72, 97, 169, 17, 140, 140, 255, "page 3"},
    {72, 116, 169, 17, 140, 140, 255, "page 4"},
    {72, 136, 169, 17, 140, 140, 255, "page 5"},
    {539, 58, 169, 17, 140, 140, 255, "page 6"},
    {539, 77, 169, 17, 140, 140, 255, "page 7"},
    {539, 96, 169, 17, 140, 140, 255, "page 8"},
    {539, 115, 169, 17, 140, 140, 255, "page 9"},
    {539, 135, 169, 17, 140, 140, 255, "page 10"},
    {730, 61, 21, 14, 255, 100, 70, "sound switch"},
    {28, 60, 21, 14, 255, 100, 70, "exit"},
    {764, 107, 16, 15, 140, 140, 255, "scroll up arrow"},
    {764, 554, 16, 15, 140, 140, 255, "scroll down arrow"},
    {339, 17, 21, 15, 200, 200, 255, "tune 1"},
    {364, 17, 21, 15, 200, 200, 255, "tune 2"},
    {389, 17, 21, 15, 200, 200, 255, "tune 3"},
    {414, 17, 21, 15, 200, 200, 255, "tune 4"},
    {351, 1, 0, 0, 0, 0, 0, "page 11"},  // one hidden pixel
    {695, 45, 28, 11, 140, 140, 255, "page 12"},  // the help tab
    {57, 45, 34, 11, 140, 140, 255, "page 13"},   // the rules tab
};

// --- what each button of the ButtonTable does, by the same rows: the menu acts on it ---
enum class ButtonKind : int32_t {
    None,            // row 0
    ShowPage,        // a page's plate or tab: shows page `target`; Tab visits these pages in page order
    ShowHiddenPage,  // the hidden pixel: shows page `target`, which Tab leaves out
    SoundSwitch,     // switches the sound off and on again
    Exit,            // ends the program
    ScrollUp,        // held down: scrolls as the Up key does
    ScrollDown,      // held down: scrolls as the Down key does
    ChooseTune,      // plays tune `target`
};
// The selection box drawHighlights puts over the button while what it stands for is chosen.
enum class SelectionBox : int32_t { None, PagePlate, PageTab, SoundOff, Tune };
struct ButtonAction {
    ButtonKind kind;
    int32_t target;  // the page or tune, where the kind has one
    SelectionBox box;
};
inline constexpr ButtonAction BUTTON_ACTIONS[BUTTON_COUNT + 1] = {
    {ButtonKind::None, 0, SelectionBox::None},
    {ButtonKind::ShowPage, 1, SelectionBox::PagePlate},
    {ButtonKind::ShowPage, 2, SelectionBox::PagePlate},
    {ButtonKind::ShowPage, 3, SelectionBox::PagePlate},
    {ButtonKind::ShowPage, 4, SelectionBox::PagePlate},
    {ButtonKind::ShowPage, 5, SelectionBox::PagePlate},
    {ButtonKind::ShowPage, 6, SelectionBox::PagePlate},
    {ButtonKind::ShowPage, 7, SelectionBox::PagePlate},
    {ButtonKind::ShowPage, 8, SelectionBox::PagePlate},
    {ButtonKind::ShowPage, 9, SelectionBox::PagePlate},
    {ButtonKind::ShowPage, 10, SelectionBox::PagePlate},
    {ButtonKind::SoundSwitch, 0, SelectionBox::SoundOff},
    {ButtonKind::Exit, 0, SelectionBox::None},
    {ButtonKind::ScrollUp, 0, SelectionBox::None},
    {ButtonKind::ScrollDown, 0, SelectionBox::None},
    {ButtonKind::ChooseTune, 1, SelectionBox::Tune},
    {ButtonKind::ChooseTune, 2, SelectionBox::Tune},
    {ButtonKind::ChooseTune, 3, SelectionBox::Tune},
    {ButtonKind::ChooseTune, 4, SelectionBox::Tune},
    {ButtonKind::ShowHiddenPage, 11, SelectionBox::PageTab},
    {ButtonKind::ShowPage, 12, SelectionBox::PageTab},
    {ButtonKind::ShowPage, 13, SelectionBox::None},  // the rules tab has no box
};
// The first row that does `kind` (with `target`, when given), or 0.
constexpr int buttonOf(ButtonKind kind, int target = 0) {
    for (int b = 1; b <= BUTTON_COUNT; ++b)
        if (BUTTON_ACTIONS[b].kind == kind && (target == 0 || BUTTON_ACTIONS[b].target == target)) return b;
    return 0;
}

// --- page markup: a tag stands alone on its line ---
inline constexpr const char* COLOUR_TAGS[8] = {"<WHITE>", "<RED>",    "<GREEN>",  "<BLUE>",
                                               "<GREY>",  "<YELLOW>", "<PURPLE>", "<CYAN>"};
constexpr int HEADING_TAG_COUNT = 13;  // "<H1>" .. "<H13>"
inline constexpr const char* END_TAG = "<END>";

// --- the ticker's colour codes: "{W}" .. "{C}", in the order of COLOUR_TAGS ---
inline constexpr char TICKER_CODE_LETTERS[8] = {'W', 'R', 'G', 'B', 'D', 'Y', 'P', 'C'};
inline constexpr const char* TICKER_ENDING = "{W}Scroll text restarts!";

}  // namespace korvane::content
