// The compiled-in assets: constant byte arrays with their lengths, produced at build time from the
// issue folder (issue/assets).
#pragma once

#include <cstdint>

#include "content/tables.h"

namespace korvane::content {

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

// The asset in use: the compiled-in one above, the one of the issue read at run time (useIssue,
// content/content.h), or the one taken with the reader's data.
EmbeddedBytes issueAsset(IssueAsset asset);

// What the intro draws and plays: the intro's font, logo and SID tune.
constexpr bool introUsesAsset(IssueAsset asset) {
    return asset >= ASSET_INTRO_FONT_PALETTE && asset <= ASSET_INTRO_LOGO_IMAGE;
}

// The reader's data. The web edition's engine carries only what the intro needs, so that the
// intro starts before the rest has arrived: its build leaves out the other assets and the pages
// (their compiled-in entries are empty) and writes them into one file that the page fetches while
// the intro runs and hands over. The file is a run of pieces, each three little-endian 32-bit
// words (kind, number, size) followed by `size` bytes and zeros up to a multiple of 4 bytes: an
// asset (number: its IssueAsset) or a page (number 1..13: its lines, each ended by a line feed).
// Two such files one after the other make one.
enum ReaderDataKind : uint32_t { READER_DATA_ASSET = 1, READER_DATA_PAGE = 2 };
constexpr uint32_t READER_DATA_HEADER_BYTES = 12;
// True while the compiled-in issue lacks a piece of the reader's data that has not been taken.
bool readerDataMissing();
// Takes the reader's data (the bytes must outlive their use) and fills the tables start-up fills
// from it: the tunes' modules and the pages. False, taking nothing, when the bytes are not such a
// file or lack a piece the engine lacks.
bool takeReaderData(const uint8_t* data, uint32_t size);

}  // namespace korvane::content
