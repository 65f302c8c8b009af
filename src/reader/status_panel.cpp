/*
 * Draws the panel's text anew each frame from the chosen page, the sound switch, the current tune
 * and the local clock, keeping nothing itself. It relies on composeReaderFrame having copied the
 * background over these rows first, otherwise the clock's new digits would land on the old ones. A
 * row with nothing to show is not drawn and leaves the picture bare.
 */
#include "reader/status_panel.h"

#include <cstdio>

#include "content/content.h"
#include "music/music.h"
#include "platform/platform.h"
#include "reader/menu.h"
#include "reader/reader_state.h"
#include "render/glyph_text.h"

namespace korvane::reader {

namespace {

// The heading strip above the box and the box itself (its bottom row cuts the time line).
constexpr int HEADING_X = 282, HEADING_Y = 40, HEADING_RIGHT = 502, HEADING_BOTTOM = 55;
constexpr int BOX_X = 266, BOX_RIGHT = 511, BOX_TOP = 61, BOX_BOTTOM = 150;
// The box's lines, top to bottom.
constexpr int ROW_VIEWING = 61, ROW_PAGE_TITLE = 74, ROW_MODULE = 87, ROW_TUNE_TITLE = 101;
constexpr int ROW_COMPOSED_BY = 114, ROW_COMPOSER = 127, ROW_TIME = 141;

// The issue compiler holds the heading and the credits to what these strips show whole.
static_assert((HEADING_RIGHT - HEADING_X + 1) / render::GLYPH_WIDTH == content::ISSUE_HEADING_MAX_LENGTH);
static_assert((BOX_RIGHT - BOX_X + 1) / render::GLYPH_WIDTH == content::CREDIT_MAX_LENGTH);

void boxText(int y, std::string_view text, int variant) {
    render::drawGlyphText(BOX_X, y, text, BOX_X, BOX_RIGHT, BOX_TOP, BOX_BOTTOM, variant);
}

}  // namespace

void drawStatusPanel() {
    render::drawGlyphText(HEADING_X, HEADING_Y, content::IssueHeading, HEADING_X, HEADING_RIGHT, HEADING_Y, HEADING_BOTTOM,
                  render::VARIANT_PANEL_HEADING);
    boxText(ROW_VIEWING, "VIEWING:", render::VARIANT_PANEL_HEADING);
    // The title follows currentPage, not displayedPage, so it already names the new page while the
    // blinds close over the old text. Index PAGE_COUNT itself is read, so the table needs
    // PAGE_COUNT + 1 entries.
    if (reader.currentPage >= 0 && reader.currentPage <= content::PAGE_COUNT) boxText(ROW_PAGE_TITLE, content::PageTitles[reader.currentPage], render::VARIANT_PANEL_VALUE);
    boxText(ROW_MODULE, "MODULE PLAYING:", render::VARIANT_PANEL_HEADING);
    // The switch goes before the tune: with sound off both composer rows stay empty, whatever
    // currentTune holds.
    if (reader.soundOff == 1) {
        boxText(ROW_TUNE_TITLE, "Sound is switched off.", render::VARIANT_PANEL_VALUE);
    } else if (music::currentTune >= 0 && music::currentTune <= content::TUNE_COUNT) {
        boxText(ROW_TUNE_TITLE, content::TuneTable[music::currentTune].title, render::VARIANT_PANEL_VALUE);
        boxText(ROW_COMPOSED_BY, "COMPOSED BY:", render::VARIANT_PANEL_HEADING);
        boxText(ROW_COMPOSER, content::TuneTable[music::currentTune].composer, render::VARIANT_PANEL_VALUE);
    }
    const platform::TimeOfDay now = platform::localTimeOfDay();
    // The usual line takes 21 characters and the terminator; even three full-range ints need only
    // 49 bytes.
    char line[64];
    std::snprintf(line, sizeof line, "SYSTEM TIME: %02d:%02d:%02d", now.hours, now.minutes, now.seconds);
    boxText(ROW_TIME, line, render::VARIANT_PANEL_HEADING);
}

}  // namespace korvane::reader
