// A fixture font that can be read back from the Framebuffer, small fixture pages and helpers shared
// by the render and reader tests.
//
// Fixture glyph of code c (32..254), 9 x 12:
//   row 0, columns 0..7: the bits of c, lowest first (bit set: index 7, clear: index 0); column 8: 0
//   row 1: index 7 on all nine columns (marks a drawn cell, also for the space)
//   rows 2..11: index 1 + row % 7 (never 0), so a screen row tells which glyph row it shows
// The palette's entries 0..7 are the reader font's colours; the others are arbitrary, with a few
// that land on rounding ties.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "content/content.h"
#include "render/framebuffer.h"
#include "render/glyph_text.h"
#include "render/vector_paths.h"

namespace fixture {

constexpr uint32_t SENTINEL = 0x123456;  // a colour no fixture glyph or bar produces

inline int glyphIndex(int code, int row, int col) {
    if (code < 32 || code > 254) return 0;
    if (row == 0) return col < 8 && (code >> col & 1) ? 7 : 0;
    if (row == 1) return 7;
    return 1 + row % 7;
}

inline const std::vector<uint8_t>& palette() {
    static const std::vector<uint8_t> p = [] {
        const uint32_t fontColours[8] = {0x000000, 0x848284, 0x545254, 0xC4C2C4,
                                         0x1C1E1C, 0xBCBEBC, 0x646244, 0xFCFEFC};
        std::vector<uint8_t> bytes(768);
        for (int i = 0; i < 256; ++i) {
            uint32_t c = i < 8 ? fontColours[i] : (static_cast<uint32_t>(i) << 16 | (255u - i) << 8 | (i / 2));
            if (i == 8) c = 0x0F0F0F;   // 0.7 * 15 = 10.5 exactly: goes to 10
            if (i == 9) c = 0x0D0D0D;   // 0.5 * 13 = 6.5: goes to 6
            if (i == 10) c = 0x050505;  // 0.7 * 5 = 3.5: goes to 4
            bytes[3 * i] = c >> 16 & 0xFF;
            bytes[3 * i + 1] = c >> 8 & 0xFF;
            bytes[3 * i + 2] = c & 0xFF;
        }
        return bytes;
    }();
    return p;
}

inline const std::vector<uint8_t>& sheet() {
    static const std::vector<uint8_t> s = [] {
        std::vector<uint8_t> bytes(korvane::render::GLYPH_SHEET_WIDTH * korvane::render::GLYPH_SHEET_HEIGHT, 0);
        for (int code = 32; code <= 254; ++code)
            for (int row = 0; row < 12; ++row)
                for (int col = 0; col < 9; ++col)
                    bytes[row * korvane::render::GLYPH_SHEET_WIDTH + (code - 32) * 9 + 1 + col] =
                        static_cast<uint8_t>(glyphIndex(code, row, col));
        return bytes;
    }();
    return s;
}

inline void installFont() { korvane::render::buildColourVariantsFrom(palette().data(), sheet().data()); }

inline void fillScreen(uint32_t colour) {
    for (uint32_t& p : korvane::render::Framebuffer) p = colour;
}

inline uint32_t pixel(int x, int y) { return korvane::render::Framebuffer[y * korvane::render::SCREEN_WIDTH + x]; }

// The colour a fixture glyph pixel gets in a variant.
inline uint32_t glyphColour(int code, int row, int col, int variant) {
    return korvane::render::ColourVariantTable[variant][glyphIndex(code, row, col)];
}

// The variant whose colour of index 7 is c, or 0.
inline int variantOf(uint32_t c) {
    for (int v = 1; v <= korvane::render::COLOUR_VARIANT_COUNT; ++v)
        if (korvane::render::ColourVariantTable[v][7] == c) return v;
    return 0;
}

// Reads one fixture cell whose top-left pixel is (x, y): its code, or -1 when row 1 of the cell
// is not a drawn cell's marker over its first eight columns.
inline int readCell(int x, int y, int* variant = nullptr) {
    const uint32_t mark = pixel(x, y + 1);
    const int v = variantOf(mark);
    if (v == 0) return -1;
    for (int col = 1; col < 8; ++col)
        if (pixel(x + col, y + 1) != mark) return -1;
    int code = 0;
    for (int col = 0; col < 8; ++col)
        if (pixel(x + col, y) == mark) code |= 1 << col;
    if (variant) *variant = v;
    return code;
}

// Reads count cells at the given pitch; '.' for a cell that was not drawn.
inline std::string readText(int x, int y, int count, int pitch) {
    std::string text;
    for (int i = 0; i < count; ++i) {
        int code = readCell(x + i * pitch, y);
        text += code < 0 ? '.' : static_cast<char>(code);
    }
    return text;
}

// The PageStore and LineColourTable columns as they were before setPage replaced them.
struct SavedColumn {
    int page;
    std::vector<std::string> lines;
    std::vector<int32_t> colours;
};
inline std::vector<SavedColumn>& savedColumns() {
    static std::vector<SavedColumn> saved;
    return saved;
}

// Puts back every column that setPage replaced, so that later tests see the pages.
inline void restorePages() {
    auto& saved = savedColumns();
    for (auto it = saved.rbegin(); it != saved.rend(); ++it)
        for (int l = 0; l < korvane::content::PAGE_STORE_LINES; ++l) {
            korvane::content::PageStore[l][it->page] = it->lines[l];
            korvane::content::LineColourTable[l][it->page] = it->colours[l];
        }
    saved.clear();
}

// Replaces page p's column of the PageStore: the lines from line 1, then the end tag. Every line
// gets the given colour variant, as page preprocessing would give it.
inline void setPage(int page, const std::vector<std::string>& lines, int variant = 1) {
    SavedColumn column{page, {}, {}};
    for (int l = 0; l < korvane::content::PAGE_STORE_LINES; ++l) {
        column.lines.push_back(korvane::content::PageStore[l][page]);
        column.colours.push_back(korvane::content::LineColourTable[l][page]);
        korvane::content::PageStore[l][page].clear();
        korvane::content::LineColourTable[l][page] = 0;
    }
    savedColumns().push_back(std::move(column));
    for (size_t i = 0; i < lines.size(); ++i) {
        korvane::content::PageStore[i + 1][page] = lines[i];
        korvane::content::LineColourTable[i + 1][page] = variant;
    }
    korvane::content::PageStore[lines.size() + 1][page] = "<END>";
}

// n lines "L0001 ..." numbered from 1, each 80 characters long.
inline std::vector<std::string> numberedLines(int n) {
    std::vector<std::string> lines;
    for (int i = 1; i <= n; ++i) {
        // Appended piece by piece: "L" + a string trips g++ 12's -Wrestrict at -O2 (a false alarm).
        std::string line = "L";
        line += std::to_string(10000 + i).substr(1);
        line += ' ';
        while (line.size() < 80) line += static_cast<char>('a' + (line.size() + i) % 26);
        lines.push_back(line);
    }
    return lines;
}

}  // namespace fixture

#include <climits>

#include "core/spine.h"
#include "music/music.h"
#include "platform/fake/fake_platform.h"
#include "reader/reader.h"

namespace fixture {

// The reader's state as it stands at the first reader frame, with page 1 loaded and tune 1 chosen.
inline void resetReaderState() {
    korvane::reader::resetReaderState();
    korvane::reader::takeWheelPosition();
    korvane::music::currentTune = 1;
    korvane::reader::loadPage(1);
}

using Kind = korvane::platform::InputEvent::Kind;

inline void mouseTo(int x, int y) { korvane::platform::fakePush({Kind::MouseMove, x, y}); }
inline void buttonDown() { korvane::platform::fakePush({Kind::ButtonDown}); }
inline void buttonUp() { korvane::platform::fakePush({Kind::ButtonUp}); }
inline void keyDown(int vk) { korvane::platform::fakePush({Kind::KeyDown, vk}); }
inline void keyUp(int vk) { korvane::platform::fakePush({Kind::KeyUp, vk}); }

// Start-up on the fake platform with the fixture font, and the reader's start state.
class ReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        korvane::platform::fakeReset();
        ASSERT_TRUE(korvane::core::startUp());
        installFont();
        resetReaderState();
        korvane::platform::fakeClearPlayerCalls();
    }
    void TearDown() override {
        restorePages();
        resetReaderState();
        korvane::render::useBaselineRenderPaths(false);
    }

    // Shows page p (already in the PageStore) as if it had been chosen: loaded, scroll at 1, 1.
    static void showPage(int page) {
        korvane::reader::reader.currentPage = korvane::reader::reader.displayedPage = page;
        korvane::reader::loadPage(page);
    }
};

}  // namespace fixture
