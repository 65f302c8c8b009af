// The committed art in issue/assets: sizes, headers, index ranges, glyph coverage, the text-art
// characters that must join across cells, and the panel regions that the reader draws over.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "content/content.h"

using namespace korvane::content;

namespace {

std::vector<uint8_t> readAsset(const std::string& name) {
    std::ifstream in(std::string(KORVANE_ISSUE_DIR) + "/assets/" + name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}
uint32_t le16(const std::vector<uint8_t>& b, size_t at) { return b[at] | b[at + 1] << 8; }

uint32_t paletteColour(const std::vector<uint8_t>& pal, int i) {
    return pal[3 * i] << 16 | pal[3 * i + 1] << 8 | pal[3 * i + 2];
}

struct Rect {
    int left, top, right, bottom;  // inclusive
};

// The program's ButtonTable, as start-up fills it.
void loadButtonTable() {
    loadIssue();
}

bool overlaps(const Rect& a, const Rect& b) {
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// --- sizes -----------------------------------------------------------------------------------

TEST(IssueArt, FilesHaveTheirExactSizes) {
    const std::pair<const char*, size_t> files[] = {
        {"reader-font.raw", 2048 * 12}, {"reader-font.pal", 768}, {"intro-font.raw", 1024 * 16},
        {"intro-font.pal", 768},        {"intro-logo.raw", 800 * 130}, {"intro-logo.pal", 768},
        {"background.bmp", 1440054},
    };
    for (const auto& [name, size] : files) EXPECT_EQ(readAsset(name).size(), size) << name;
}

// --- reader font -----------------------------------------------------------------------------

class ReaderFont : public ::testing::Test {
protected:
    static constexpr int SHEET_WIDTH = 2048;
    void SetUp() override {
        sheet = readAsset("reader-font.raw");
        palette = readAsset("reader-font.pal");
        ASSERT_EQ(sheet.size(), 2048u * 12);
        ASSERT_EQ(palette.size(), 768u);
    }
    int at(int x, int y) const { return sheet[y * SHEET_WIDTH + x]; }
    // Index of pixel (col, row) of the glyph of a code: its 0-based sheet column is (code-32)*9+1+col.
    int glyph(int code, int col, int row) const { return at((code - 32) * 9 + 1 + col, row); }
    bool ink(int code, int col, int row) const { return glyph(code, col, row) != 0; }
    int inkCount(int code) const {
        int n = 0;
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 9; ++c) n += ink(code, c, r);
        return n;
    }
    std::vector<uint8_t> sheet, palette;
};

TEST_F(ReaderFont, PaletteHoldsTheEightColours) {
    const uint32_t expected[8] = {0x000000, 0x848284, 0x545254, 0xC4C2C4,
                                  0x1C1E1C, 0xBCBEBC, 0x646244, 0xFCFEFC};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(paletteColour(palette, i), expected[i]) << "index " << i;
}

TEST_F(ReaderFont, OnlyIndicesZeroToSevenOccur) {
    EXPECT_LE(*std::max_element(sheet.begin(), sheet.end()), 7);
}

TEST_F(ReaderFont, EveryCodeFrom33To254HasInkAndTheRestIsBlank) {
    for (int code = 33; code <= 254; ++code) EXPECT_GT(inkCount(code), 0) << "code " << code;
    EXPECT_EQ(inkCount(32), 0) << "space";
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(at(0, y), 0) << "spacer column, row " << y;
        for (int x = 2008; x < SHEET_WIDTH; ++x) ASSERT_EQ(at(x, y), 0) << "column " << x << " row " << y;
    }
    EXPECT_EQ(inkCount(255), 0) << "code 255 is the blank cell at columns 2008..2016";
}

// Characters a reader takes for one another in a listing are drawn apart: l, I and 1, and 0 and O
// (which also weigh about the same, so that neither stands out in a line of figures).
TEST_F(ReaderFont, LookAlikesAreDrawnApart) {
    auto differ = [&](int a, int b) {
        int n = 0;
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 9; ++c) n += ink(a, c, r) != ink(b, c, r);
        return n;
    };
    const char pairs[][2] = {{'l', 'I'}, {'l', '1'}, {'I', '1'}, {'0', 'O'}};
    for (const auto& p : pairs) EXPECT_GE(differ(p[0], p[1]), 8) << p[0] << " and " << p[1];
    EXPECT_LE(std::abs(inkCount('0') - inkCount('O')), inkCount('O') / 8);
}

// The square the pages' charts draw their bars with stands on the digits' height: its rows are
// centred on theirs, and it fills most of its cell's width, so a run of squares reads as one bar.
TEST_F(ReaderFont, TheBarSquareIsCentredOnTheDigits) {
    auto rows = [&](int code) {
        int top = 12, bottom = -1;
        for (int r = 0; r < 12; ++r)
            for (int c = 0; c < 9; ++c)
                if (ink(code, c, r)) top = std::min(top, r), bottom = std::max(bottom, r);
        return std::pair<int, int>{top, bottom};
    };
    const auto square = rows(254);
    for (int digit = '0'; digit <= '9'; ++digit) {
        const auto d = rows(digit);
        EXPECT_EQ(square.first + square.second, d.first + d.second) << static_cast<char>(digit);
        EXPECT_GT(square.first, d.first) << "the square keeps inside the digits' height";
    }
    int wide = 0;
    for (int c = 0; c < 9; ++c) wide += ink(254, c, (square.first + square.second) / 2);
    EXPECT_GE(wide, 7);
}

TEST_F(ReaderFont, BlocksAreExactHalvesOfTheCell) {
    for (int r = 0; r < 12; ++r)
        for (int c = 0; c < 9; ++c) {
            EXPECT_TRUE(ink(219, c, r)) << "full block " << c << "," << r;
            EXPECT_EQ(ink(220, c, r), r >= 6) << "lower half " << c << "," << r;
            EXPECT_EQ(ink(223, c, r), r < 6) << "upper half " << c << "," << r;
            EXPECT_NE(ink(221, c, r), ink(222, c, r)) << "left and right halves share or miss " << c << "," << r;
        }
    for (int r = 0; r < 12; ++r) {
        EXPECT_TRUE(ink(221, 0, r) && ink(222, 8, r)) << "halves reach their edges, row " << r;
    }
}

// Letters, digits and signs keep to columns 1..7, so that text never touches a neighbouring
// letter, a frame line or the ticker's next cell. The ninth column follows the VGA rule: codes
// 192..223 copy column 7 into it (they are the ones that run out to the right), every other code
// leaves it blank, except the shades, whose patterns tile the whole cell.
TEST_F(ReaderFont, TextKeepsClearOfTheCellSidesAndColumnEightFollowsTheVgaRule) {
    for (int code = 33; code <= 254; ++code) {
        bool lineArt = code >= 176 && code <= 223;
        for (int r = 0; r < 12; ++r) {
            if (!lineArt) {
                EXPECT_FALSE(ink(code, 0, r)) << "code " << code << " inks column 0, row " << r;
                EXPECT_FALSE(ink(code, 8, r)) << "code " << code << " inks column 8, row " << r;
            } else if (code >= 192) {
                EXPECT_EQ(glyph(code, 8, r), glyph(code, 7, r)) << "code " << code << " row " << r;
            } else if (code >= 179) {
                EXPECT_FALSE(ink(code, 8, r)) << "code " << code << " row " << r;
            }
        }
    }
}

// Every inked pixel is a light grey: a dim index turns into dark specks where the transparent
// status-panel tints draw it over the blue panel, and into murk under the darker page tints.
TEST_F(ReaderFont, InkIsLightUnderEveryTint) {
    for (int x = 0; x < SHEET_WIDTH; ++x)
        for (int y = 0; y < 12; ++y) {
            int i = at(x, y);
            if (i == 0) continue;
            uint32_t c = paletteColour(palette, i);
            ASSERT_GE(std::min({c >> 16, c >> 8 & 0xFF, c & 0xFF}), 0xB0u)
                << "index " << i << " at column " << x << ", row " << y;
        }
}

// A line that leaves one box-drawing cell at an edge must enter every cell that has an arm on the
// facing edge at the same pixels: the edge profiles of all box characters are one of three
// (none, the single line, the double line) on each axis, and the two sides of an axis agree.
TEST_F(ReaderFont, BoxDrawingLinesMeetAtTheCellEdges) {
    using Profile = std::vector<int>;
    std::vector<Profile> left, right, top, bottom;
    auto edge = [&](int code, bool vertical, int fixed) {
        Profile p;
        for (int i = 0; i < (vertical ? 12 : 9); ++i)
            if (vertical ? ink(code, fixed, i) : ink(code, i, fixed)) p.push_back(i);
        return p;
    };
    for (int code = 179; code <= 218; ++code) {
        left.push_back(edge(code, true, 0));
        right.push_back(edge(code, true, 8));
        top.push_back(edge(code, false, 0));
        bottom.push_back(edge(code, false, 11));
    }
    auto distinct = [](std::vector<Profile> v) {
        std::sort(v.begin(), v.end());
        v.erase(std::unique(v.begin(), v.end()), v.end());
        return v;
    };
    EXPECT_EQ(distinct(left), distinct(right)) << "rows where horizontal lines cross the side edges";
    EXPECT_EQ(distinct(top), distinct(bottom)) << "columns where vertical lines cross the top and bottom";
    EXPECT_EQ(distinct(left).size(), 3u) << "none, single and double";
    EXPECT_EQ(distinct(top).size(), 3u) << "none, single and double";
    // Single lines: ─ runs the full width, │ the full height, and both meet in ┼.
    ASSERT_EQ(edge(196, true, 0).size(), 1u);
    for (int c = 0; c < 9; ++c) EXPECT_TRUE(ink(196, c, edge(196, true, 0)[0])) << "column " << c;
    EXPECT_EQ(edge(196, true, 0), edge(196, true, 8));
    EXPECT_EQ(edge(179, false, 0), edge(179, false, 11));
    EXPECT_EQ(edge(197, true, 0), edge(196, true, 0));
    EXPECT_EQ(edge(197, false, 0), edge(179, false, 0));
    // Characters that open to the right (192..223) carry their lines into column 8; the others
    // (179..191) never do.
    for (int code = 179; code <= 191; ++code) EXPECT_TRUE(edge(code, true, 8).empty()) << "code " << code;
}

// Shades tile without seams: no cell edge carries more touching ink pairs than the busiest
// boundary inside the cell (a 9-wide checkerboard, for one, doubles up at every side edge), and
// the three densities rise from light to dark.
TEST_F(ReaderFont, ShadesAreEvenPatternsOfRisingDensity) {
    int previous = 0;
    for (int code = 176; code <= 178; ++code) {
        int n = inkCount(code);
        EXPECT_GT(n, previous + 12) << "code " << code;
        EXPECT_LT(n, 108) << "code " << code << " is not a full block";
        previous = n;
        auto columnPairs = [&](int a, int b) {
            int pairs = 0;
            for (int r = 0; r < 12; ++r) pairs += ink(code, a, r) && ink(code, b, r);
            return pairs;
        };
        auto rowPairs = [&](int a, int b) {
            int pairs = 0;
            for (int c = 0; c < 9; ++c) pairs += ink(code, c, a) && ink(code, c, b);
            return pairs;
        };
        int busiestColumn = 0, busiestRow = 0;
        for (int c = 0; c + 1 < 9; ++c) busiestColumn = std::max(busiestColumn, columnPairs(c, c + 1));
        for (int r = 0; r + 1 < 12; ++r) busiestRow = std::max(busiestRow, rowPairs(r, r + 1));
        EXPECT_LE(columnPairs(8, 0), busiestColumn) << "code " << code << ": seam between neighbours";
        EXPECT_LE(rowPairs(11, 0), busiestRow) << "code " << code << ": seam between lines";
    }
}

// --- intro font ------------------------------------------------------------------------------

TEST(IntroFont, GlyphsFor33To93OnlyInTwoIndicesWithGapsBetween) {
    const std::vector<uint8_t> sheet = readAsset("intro-font.raw");
    const std::vector<uint8_t> palette = readAsset("intro-font.pal");
    ASSERT_EQ(sheet.size(), 1024u * 16);
    ASSERT_EQ(palette.size(), 768u);
    EXPECT_EQ(paletteColour(palette, 0), 0x000000u);
    EXPECT_EQ(paletteColour(palette, 1), 0xFCFEFCu);
    EXPECT_LE(*std::max_element(sheet.begin(), sheet.end()), 1);
    for (int code = 32; code <= 95; ++code) {
        int n = 0;
        bool leftEdge = false, rightEdge = false;
        for (int r = 0; r < 16; ++r) {
            for (int c = 0; c < 16; ++c) n += sheet[r * 1024 + (code - 32) * 16 + c];
            leftEdge = leftEdge || sheet[r * 1024 + (code - 32) * 16] != 0;
            rightEdge = rightEdge || sheet[r * 1024 + (code - 32) * 16 + 15] != 0;
        }
        if (code == 32 || code >= 94)
            EXPECT_EQ(n, 0) << "code " << code << " is blank";
        else
            EXPECT_GT(n, 0) << "code " << code;
        EXPECT_FALSE(leftEdge && rightEdge) << "code " << code << " would run into its neighbours";
    }
}

// --- intro logo ------------------------------------------------------------------------------

TEST(IntroLogo, BothVariantsDrawnInTheirRowsAndColumnsInFourColours) {
    const std::vector<uint8_t> image = readAsset("intro-logo.raw");
    const std::vector<uint8_t> palette = readAsset("intro-logo.pal");
    ASSERT_EQ(image.size(), 800u * 130);
    ASSERT_EQ(palette.size(), 768u);
    const uint32_t expected[4] = {0x000000, 0xFCFEFC, 0xDC5654, 0xAC0204};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(paletteColour(palette, i), expected[i]) << "index " << i;
    EXPECT_LE(*std::max_element(image.begin(), image.end()), 3);
    int drawn[2] = {0, 0};
    for (int y = 0; y < 130; ++y)
        for (int x = 0; x < 800; ++x) {
            if (image[y * 800 + x] == 0) continue;
            bool rowOk = (y >= 1 && y <= 64) || (y >= 66 && y <= 129);
            ASSERT_TRUE(rowOk && x >= 51 && x <= 751) << "drawn pixel outside the logo area at " << x << "," << y;
            ++drawn[y >= 65];
        }
    EXPECT_GT(drawn[0], 5000) << "variant 0";
    EXPECT_GT(drawn[1], 5000) << "variant 1";
}

// --- background ------------------------------------------------------------------------------

class Background : public ::testing::Test {
protected:
    void SetUp() override {
        bmp = readAsset("background.bmp");
        ASSERT_EQ(bmp.size(), 1440054u);
    }
    // Screen pixel (x, y) as 0xRRGGBB: stored rows run bottom-up, pixels blue, green, red.
    uint32_t pixel(int x, int y) const {
        size_t at = 54 + (static_cast<size_t>(599 - y) * 800 + x) * 3;
        return bmp[at + 2] << 16 | bmp[at + 1] << 8 | bmp[at];
    }
    int luminance(int x, int y) const {
        uint32_t c = pixel(x, y);
        return static_cast<int>((c >> 16) + (c >> 8 & 0xFF) + (c & 0xFF)) / 3;
    }
    std::vector<uint8_t> bmp;
};

TEST_F(Background, HeaderIsExactlyTheOneTheReaderExpects) {
    EXPECT_EQ(bmp[0], 'B');
    EXPECT_EQ(bmp[1], 'M');
    EXPECT_EQ(le32(bmp, 2), 1440054u);
    EXPECT_EQ(le32(bmp, 6), 0u) << "reserved";
    EXPECT_EQ(le32(bmp, 10), 54u);
    EXPECT_EQ(le32(bmp, 14), 40u);
    EXPECT_EQ(le32(bmp, 18), 800u);
    EXPECT_EQ(le32(bmp, 22), 600u) << "positive: bottom-up";
    EXPECT_EQ(le16(bmp, 26), 1u);
    EXPECT_EQ(le16(bmp, 28), 24u);
    EXPECT_EQ(le32(bmp, 30), 0u);
    EXPECT_EQ(le32(bmp, 34), 1440000u);
    EXPECT_EQ(le32(bmp, 38), 2833u);
    EXPECT_EQ(le32(bmp, 42), 2833u);
    EXPECT_EQ(le32(bmp, 46), 0u);
    EXPECT_EQ(le32(bmp, 50), 0u);
}

TEST_F(Background, FlatRegionsHaveExactlyTheirColours) {
    struct Region {
        const char* name;
        Rect r;
        uint32_t colour;
    };
    const Region regions[] = {
        {"page text area", {23, 168, 753, 556}, 0x000000},
        {"ticker strip", {23, 563, 753, 588}, 0x000000},
        {"status box", {267, 61, 511, 150}, 0x003F7E},
        {"heading strip", {279, 38, 501, 51}, 0x003F7E},
    };
    for (const Region& g : regions) {
        int wrong = 0;
        for (int y = g.r.top; y <= g.r.bottom; ++y)
            for (int x = g.r.left; x <= g.r.right; ++x) wrong += pixel(x, y) != g.colour;
        EXPECT_EQ(wrong, 0) << g.name;
    }
    // The picture is not flat black or blue around them: the panel frames the regions.
    EXPECT_NE(pixel(10, 300), 0x000000u);
    EXPECT_NE(pixel(400, 5), 0x000000u);
}

TEST_F(Background, ScrollBarHasADarkTrackBetweenLighterArrows) {
    long track = 0, arrows = 0;
    for (int x = 766; x <= 777; ++x) {
        for (int y = 200; y <= 480; ++y) track += luminance(x, y);
        for (int y = 109; y <= 119; ++y) arrows += luminance(x, y) + luminance(x, y + 447);
    }
    double trackMean = track / (12.0 * 281), arrowMean = arrows / (12.0 * 22);
    EXPECT_LT(trackMean, 50.0);
    EXPECT_GT(arrowMean, trackMean + 60.0);
}

// The plates and tabs are pictured on exactly the program's ButtonTable rectangles: each lies on
// the panel, away from the areas the reader fills with text, and stands out from its surroundings
// along its own border (so a glow or selection box covers the pictured plate, not a neighbour).
TEST_F(Background, ButtonRectanglesLieOnThePanelArt) {
    loadButtonTable();
    const Rect kept[] = {{23, 168, 753, 556}, {23, 563, 753, 588}, {267, 61, 511, 150}, {279, 38, 501, 51}};
    const int rows[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 20, 21};
    for (int row : rows) {
        const ButtonRow& b = ButtonTable[row];
        Rect r{b.x, b.y, b.x + b.w, b.y + b.h};
        ASSERT_TRUE(r.left >= 1 && r.top >= 1 && r.right <= 799 && r.bottom <= 598) << "row " << row;
        for (const Rect& k : kept) EXPECT_FALSE(overlaps(r, k)) << "row " << row;
        int black = 0;
        for (int y = r.top; y <= r.bottom; ++y)
            for (int x = r.left; x <= std::min(r.right, 779); ++x) black += pixel(x, y) == 0;
        EXPECT_EQ(black, 0) << "row " << row << " reaches into a black well";
        if (row == 13 || row == 14) continue;  // the arrows sit inside the scroll bar's frame
        long contrast = 0;
        int n = 0;
        for (int x = r.left; x <= r.right; ++x) {
            contrast += std::abs(luminance(x, r.top) - luminance(x, r.top - 1));
            contrast += std::abs(luminance(x, r.bottom) - luminance(x, r.bottom + 1));
            n += 2;
        }
        for (int y = r.top; y <= r.bottom; ++y) {
            contrast += std::abs(luminance(r.left, y) - luminance(r.left - 1, y));
            contrast += std::abs(luminance(r.right, y) - luminance(r.right + 1, y));
            n += 2;
        }
        EXPECT_GT(contrast / n, 25) << "row " << row << ": no plate edge along the rectangle";
    }
    // The interview button is one hidden pixel: no tab is pictured around it.
    const ButtonRow& hidden = ButtonTable[19];
    EXPECT_EQ(hidden.w, 0);
    EXPECT_EQ(hidden.h, 0);
    EXPECT_LT(std::abs(luminance(hidden.x, hidden.y) - luminance(hidden.x + 3, hidden.y + 2)), 25);
}

// The sound switch shows its state at a glance and never looks like the exit tab: unlit it is a
// green key; the red box the reader lays over it while sound is off (alpha 100 of 0xBE3C3C) moves
// its colour far enough to see, to an amber that stays well short of the exit tab's red.
TEST_F(Background, MuteTabChangesUnderItsSelectionBoxAndIsNotTheExitTab) {
    loadButtonTable();
    auto mean = [&](const ButtonRow& b, bool boxed, double out[3]) {
        const int box[3] = {0xBE, 0x3C, 0x3C};
        int n = 0;
        out[0] = out[1] = out[2] = 0;
        for (int y = b.y; y <= b.y + b.h; ++y)
            for (int x = b.x; x <= b.x + b.w; ++x, ++n) {
                uint32_t c = pixel(x, y);
                int ch[3] = {static_cast<int>(c >> 16), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
                for (int k = 0; k < 3; ++k) out[k] += boxed ? (box[k] * 100 + ch[k] * 156) >> 8 : ch[k];
            }
        for (int k = 0; k < 3; ++k) out[k] /= n;
    };
    double off[3], on[3], exitTab[3];
    mean(ButtonTable[11], false, off);
    mean(ButtonTable[11], true, on);
    mean(ButtonTable[12], false, exitTab);
    EXPECT_GT(off[1] - off[0], 20.0) << "the unlit key is green";
    EXPECT_GT(exitTab[0] - exitTab[1], 50.0) << "the exit tab is red";
    EXPECT_GT((exitTab[0] - exitTab[1]) - (on[0] - on[1]), 30.0) << "the lit key looks like the exit tab";
    double moved = std::sqrt((on[0] - off[0]) * (on[0] - off[0]) + (on[1] - off[1]) * (on[1] - off[1]) +
                             (on[2] - off[2]) * (on[2] - off[2]));
    EXPECT_GT(moved, 35.0) << "mean colour moves too little to see";
}

// The tune keys are dark glass: the red box the reader lays over the chosen one (alpha 100 of
// 0xAA3C3C) lights its glass (the key without its digit) above the others, where over a light
// key it would only muddy it.
TEST_F(Background, TheChosenTuneKeyIsLiftedAboveTheOthers) {
    loadButtonTable();
    for (int row = 15; row <= 18; ++row) {
        const ButtonRow& b = ButtonTable[row];
        double plain = 0, boxed = 0;
        int glass = 0;
        for (int y = b.y; y <= b.y + b.h; ++y)
            for (int x = b.x; x <= b.x + b.w; ++x) {
                const uint32_t c = pixel(x, y);
                const int ch[3] = {static_cast<int>(c >> 16), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
                const int box[3] = {0xAA, 0x3C, 0x3C};
                double lit[3];
                for (int k = 0; k < 3; ++k) lit[k] = (box[k] * 100 + ch[k] * 156) >> 8;
                const double y0 = 0.2126 * ch[0] + 0.7152 * ch[1] + 0.0722 * ch[2];
                if (y0 >= 150.0) continue;  // the digit
                plain += y0;
                boxed += 0.2126 * lit[0] + 0.7152 * lit[1] + 0.0722 * lit[2];
                ++glass;
            }
        ASSERT_GT(glass, 0);
        EXPECT_GT((boxed - plain) / glass, 12.0) << "row " << row << ": the box does not lift the key";
    }
}

// Each plate's engraved title sits inside the plate, centred, clear of its bevel.
TEST_F(Background, PlateTitlesAreCentredInsideTheirPlates) {
    loadButtonTable();
    for (int row = 1; row <= 10; ++row) {
        const ButtonRow& b = ButtonTable[row];
        int left = 800, right = -1, top = 600, bottom = -1;
        for (int y = b.y - 3; y <= b.y + b.h + 3; ++y)
            for (int x = b.x - 3; x <= b.x + b.w + 3; ++x)
                if (pixel(x, y) == 0x262A32) {  // the engraving's dark cut
                    left = std::min(left, x), right = std::max(right, x);
                    top = std::min(top, y), bottom = std::max(bottom, y);
                }
        ASSERT_GE(right, 0) << "row " << row << " has no title";
        EXPECT_GE(left, b.x + 4) << "row " << row;
        EXPECT_LE(right, b.x + b.w - 4) << "row " << row;
        EXPECT_GE(top, b.y + 3) << "row " << row;
        EXPECT_LE(bottom, b.y + b.h - 3) << "row " << row;
        EXPECT_LE(std::abs((left - b.x) - (b.x + b.w - right)), 2) << "row " << row << " is off centre";
    }
}

}  // namespace
