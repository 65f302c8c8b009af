// Small stand-in art for the intro tests, so that their expectations follow from the drawing rules
// and not from the issue's own logo and font.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "content/content.h"
#include "intro/intro_scene.h"
#include "render/framebuffer.h"

namespace introtest {

constexpr uint32_t BACKGROUND = 0x123456;  // what was on the screen before a drawing step
constexpr uint32_t LOGO_WHITE = 0xFCFEFC;  // variant 0 fills image columns 51..751
constexpr uint32_t LOGO_RED = 0xDC5654;    // variant 1 fills image columns 51..751
constexpr uint32_t LOGO_MARK = 0xAC0204;   // variant 0, image row 5, column 50
constexpr uint32_t FONT_INK = 0xFCFEFC;

inline uint32_t pixel(int x, int y) { return korvane::render::Framebuffer[y * korvane::render::SCREEN_WIDTH + x]; }
inline void fillScreen(uint32_t colour) { std::fill(std::begin(korvane::render::Framebuffer), std::end(korvane::render::Framebuffer), colour); }
inline int countScreen(uint32_t colour) {
    return static_cast<int>(std::count(std::begin(korvane::render::Framebuffer), std::end(korvane::render::Framebuffer), colour));
}

inline void setPaletteEntry(std::vector<uint8_t>& palette, int i, uint32_t colour) {
    palette[3 * i] = static_cast<uint8_t>(colour >> 16);
    palette[3 * i + 1] = static_cast<uint8_t>(colour >> 8);
    palette[3 * i + 2] = static_cast<uint8_t>(colour);
}

// Font: glyphs of codes 33..93 are solid 16 x 16 blocks of index 1, except '#', whose block is
// index 2 (palette colour 0, so nothing of it is set). 32, 94 and 95 are blank.
// Logo: variant 0 is index 1 over image columns 51..751 with a mark (index 3) at row 5 column 50
// and a hole (index 4, palette colour 0) at row 25 column 301; variant 1 is index 2 throughout.
inline void useFixtures() {
    std::vector<uint8_t> fontPaletteBytes(768, 0), sheet(korvane::intro::FONT_SHEET_WIDTH * korvane::intro::FONT_SHEET_ROWS, 0);
    setPaletteEntry(fontPaletteBytes, 1, FONT_INK);
    for (int code = 33; code <= 93; ++code)
        for (int r = 0; r < 16; ++r)
            for (int j = 0; j < 16; ++j) sheet[r * korvane::intro::FONT_SHEET_WIDTH + (code - 32) * 16 + j] = code == '#' ? 2 : 1;
    korvane::intro::prepareIntroFontFrom(sheet.data(), fontPaletteBytes.data());

    std::vector<uint8_t> logoPaletteBytes(768, 0), image(korvane::intro::LOGO_WIDTH * korvane::intro::LOGO_IMAGE_ROWS, 0);
    setPaletteEntry(logoPaletteBytes, 1, LOGO_WHITE);
    setPaletteEntry(logoPaletteBytes, 2, LOGO_RED);
    setPaletteEntry(logoPaletteBytes, 3, LOGO_MARK);
    for (int r = 0; r < korvane::intro::LOGO_IMAGE_ROWS; ++r)
        for (int c = 51; c <= 751; ++c) image[r * korvane::intro::LOGO_WIDTH + c] = r < korvane::intro::LOGO_VARIANT_ROWS ? 1 : 2;
    image[5 * korvane::intro::LOGO_WIDTH + 50] = 3;
    image[25 * korvane::intro::LOGO_WIDTH + 301] = 4;
    korvane::intro::prepareIntroLogoFrom(logoPaletteBytes.data(), image.data());
}

}  // namespace introtest
