// Stand-in for the compiled issue until the issue compiler generates it from the issue folder:
// thirteen pages that end at once, empty texts and blank assets of the right sizes.
#include <vector>

#include "content/assets.h"
#include "content/issue_data.h"

namespace {
const char* const kEmptyPage[] = {"<END>"};
std::vector<uint8_t> blank(size_t n) { return std::vector<uint8_t>(n, 0); }
// Sizes follow from the asset layouts: 2048 * 12 = 24576, 256 * 3 = 768, 1024 * 16 = 16384 and 800
// * 130 = 104000. One palette serves all three palette assets.
const std::vector<uint8_t> kGlyphs = blank(24576), kPalette = blank(768), kIntroFont = blank(16384),
                           kLogo = blank(104000), kBackground = [] {
                               // 54 header bytes plus 800 * 600 * 3 = 1440000 pixel bytes. Only
                               // the "BM" signature is set; the other header fields stay 0.
                               std::vector<uint8_t> bmp(1440054, 0);
                               bmp[0] = 'B';
                               bmp[1] = 'M';
                               return bmp;
                           }();
// Returns a view, not a copy, so the vector must stay alive and keep its size. The vectors above
// are constant and are defined before the assets that point into them, which also fixes their
// initialisation order within this file.
EmbeddedBytes of(const std::vector<uint8_t>& v) { return {v.data(), static_cast<uint32_t>(v.size())}; }
}  // namespace

// Entry 0 is unused, since pages count from 1.
const IssuePageSource IssuePages[PAGE_COUNT + 1] = {
    {nullptr, 0},   {kEmptyPage, 1}, {kEmptyPage, 1}, {kEmptyPage, 1}, {kEmptyPage, 1},
    {kEmptyPage, 1}, {kEmptyPage, 1}, {kEmptyPage, 1}, {kEmptyPage, 1}, {kEmptyPage, 1},
    {kEmptyPage, 1}, {kEmptyPage, 1}, {kEmptyPage, 1}, {kEmptyPage, 1},
};
const char* const IssueTickerPieces[] = {"{W}Scroll text restarts!"};
const int IssueTickerPieceCount = 1;
const char* const IssueIntroNormalLines[INTRO_LINE_COUNT + 1] = {"", "", "", "KORVANE 27", "", ""};
const char* const IssueIntroNormalPieces[] = {"PRESS ESCAPE"};
const int IssueIntroNormalPieceCount = 1;
const char* const IssueIntroAlternativeLines[INTRO_LINE_COUNT + 1] = {"", "", "", "", "", ""};
const char* const IssueIntroAlternativePieces[] = {""};
const int IssueIntroAlternativePieceCount = 1;
const char* const IssueTuneTitles[TUNE_COUNT + 1] = {"", "Tune 1", "Tune 2", "Tune 3", "Tune 4"};
const char* const IssueTuneComposers[TUNE_COUNT + 1] = {"", "", "", "", ""};

const EmbeddedBytes GlyphSheetBytes = of(kGlyphs);
const EmbeddedBytes GlyphPaletteBytes = of(kPalette);
const EmbeddedBytes BackgroundBitmap = of(kBackground);
const EmbeddedBytes IntroFontPaletteBytes = of(kPalette);
const EmbeddedBytes IntroFontSheetBytes = of(kIntroFont);
const EmbeddedBytes IntroSidTune = {nullptr, 0};
const EmbeddedBytes IntroLogoPaletteBytes = of(kPalette);
const EmbeddedBytes IntroLogoImageBytes = of(kLogo);
// Value-initialised, so each tune gets a null module and size 0.
const EmbeddedBytes TuneModules[5] = {};
