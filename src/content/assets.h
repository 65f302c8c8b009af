// The compiled-in assets: constant byte arrays with their lengths, produced at build time from the
// issue folder (issue/assets).
#pragma once

#include <cstdint>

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
