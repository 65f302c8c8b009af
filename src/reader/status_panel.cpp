#include "reader/status_panel.h"

#include <cstdio>

#include "content/content.h"
#include "music/music.h"
#include "platform/platform.h"
#include "reader/menu.h"
#include "render/glyph_text.h"

namespace {

// The heading strip above the box and the box itself (its bottom row cuts the time line).
constexpr int HEADING_X = 282, HEADING_Y = 40, HEADING_RIGHT = 502, HEADING_BOTTOM = 55;
constexpr int BOX_X = 266, BOX_RIGHT = 511, BOX_TOP = 61, BOX_BOTTOM = 150;

void boxText(int y, std::string_view text, int variant) {
    drawGlyphText(BOX_X, y, text, BOX_X, BOX_RIGHT, BOX_TOP, BOX_BOTTOM, variant);
}

}  // namespace

void drawStatusPanel() {
    drawGlyphText(HEADING_X, HEADING_Y, IssueHeading, HEADING_X, HEADING_RIGHT, HEADING_Y, HEADING_BOTTOM,
                  VARIANT_PANEL_HEADING);
    boxText(61, "VIEWING:", VARIANT_PANEL_HEADING);
    if (currentPage >= 0 && currentPage <= PAGE_COUNT) boxText(74, PageTitles[currentPage], VARIANT_PANEL_VALUE);
    boxText(87, "MODULE PLAYING:", VARIANT_PANEL_HEADING);
    if (soundOff == 1) {
        boxText(101, "Sound is switched off.", VARIANT_PANEL_VALUE);
    } else if (currentTune >= 0 && currentTune <= TUNE_COUNT) {
        boxText(101, TuneTable[currentTune].title, VARIANT_PANEL_VALUE);
        boxText(114, "COMPOSED BY:", VARIANT_PANEL_HEADING);
        boxText(127, TuneTable[currentTune].composer, VARIANT_PANEL_VALUE);
    }
    const TimeOfDay now = localTimeOfDay();
    char line[64];
    std::snprintf(line, sizeof line, "SYSTEM TIME: %02d:%02d:%02d", now.hours, now.minutes, now.seconds);
    boxText(141, line, VARIANT_PANEL_HEADING);
}
