// The compiled-in assets: constant byte arrays with their lengths, produced at build time from the
// issue folder (issue/assets).
#pragma once

#include <cstdint>

#include "content/tables.h"

struct EmbeddedBytes {
    const uint8_t* data;
    uint32_t size;
};

extern const EmbeddedBytes GlyphSheetBytes;       // 2048 x 12 palette indices
extern const EmbeddedBytes GlyphPaletteBytes;     // 256 x (r, g, b)
extern const EmbeddedBytes BackgroundBitmap;      // 800 x 600 24-bit bottom-up BMP
extern const EmbeddedBytes IntroFontPaletteBytes; // 256 x (r, g, b)
extern const EmbeddedBytes IntroFontSheetBytes;   // 1024 x 16 palette indices
extern const EmbeddedBytes IntroSidTune;          // PSID version 2
extern const EmbeddedBytes IntroLogoPaletteBytes; // 256 x (r, g, b)
extern const EmbeddedBytes IntroLogoImageBytes;   // 800 x 130 palette indices
extern const EmbeddedBytes TuneModules[5];        // 1..4: XM modules; 0 empty

// The assets in the order the issue compiler reads them (assets/<ISSUE_ASSET_FILES[i]>).
enum IssueAsset {
    ASSET_READER_FONT_SHEET,
    ASSET_READER_FONT_PALETTE,
    ASSET_BACKGROUND,
    ASSET_INTRO_FONT_PALETTE,
    ASSET_INTRO_FONT_SHEET,
    ASSET_INTRO_SID,
    ASSET_INTRO_LOGO_PALETTE,
    ASSET_INTRO_LOGO_IMAGE,
    ASSET_TUNE_1,  // .. ASSET_TUNE_1 + 3
    ISSUE_ASSET_COUNT = ASSET_TUNE_1 + TUNE_COUNT,
};
inline constexpr const char* ISSUE_ASSET_FILES[ISSUE_ASSET_COUNT] = {
    "reader-font.raw", "reader-font.pal", "background.bmp", "intro-font.pal", "intro-font.raw", "intro.sid",
    "intro-logo.pal",  "intro-logo.raw",  "tune1.xm",       "tune2.xm",       "tune3.xm",       "tune4.xm",
};

// The asset in use: the compiled-in one above, or the one of the issue read at run time
// (useIssue, content/content.h).
EmbeddedBytes issueAsset(IssueAsset asset);
