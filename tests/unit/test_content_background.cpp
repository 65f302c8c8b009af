// The background picture: decoded from the bottom-up BMP to an upright, unmirrored image, and
// copied over the whole frame buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "content/assets.h"
#include "reader/background.h"
#include "reader/reader.h"
#include "render/framebuffer.h"

using namespace korvane::content;
using namespace korvane::reader;

namespace {

// Every stored pixel gets its own colour: stored row r (0 = the first row in the file, the bottom
// of the picture), column x -> r * 800 + x, written blue, green, red. The header is left zero:
// the decoder must not need it.
std::vector<uint8_t> numberedBitmap() {
    std::vector<uint8_t> file(54 + 800 * 600 * 3, 0);
    for (int r = 0; r < 600; ++r)
        for (int x = 0; x < 800; ++x) {
            uint32_t v = static_cast<uint32_t>(r * 800 + x);
            size_t at = 54 + (static_cast<size_t>(r) * 800 + x) * 3;
            file[at] = static_cast<uint8_t>(v);            // blue
            file[at + 1] = static_cast<uint8_t>(v >> 8);   // green
            file[at + 2] = static_cast<uint8_t>(v >> 16);  // red
        }
    return file;
}

TEST(BackgroundPicture, DecodesUprightAndUnmirrored) {
    std::vector<uint8_t> file = numberedBitmap();
    decodeBackgroundFrom(file.data());
    // Top-left: the first pixel of the last stored row; bottom-right: the last pixel of the first.
    EXPECT_EQ(BackgroundImage[0], 599u * 800u);
    EXPECT_EQ(BackgroundImage[599 * 800 + 799], 799u);
    EXPECT_EQ(BackgroundImage[799], 599u * 800u + 799u);  // top-right
    EXPECT_EQ(BackgroundImage[599 * 800], 0u);            // bottom-left
    int wrong = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (BackgroundImage[y * 800 + x] != static_cast<uint32_t>((599 - y) * 800 + x)) ++wrong;
    EXPECT_EQ(wrong, 0);
}

TEST(BackgroundPicture, ChannelsAreBlueGreenRedInTheFile) {
    std::vector<uint8_t> file(54 + 800 * 600 * 3, 0);
    const size_t lastRowFirstPixel = 54 + 599 * 800 * 3;
    file[lastRowFirstPixel] = 0x11;
    file[lastRowFirstPixel + 1] = 0x22;
    file[lastRowFirstPixel + 2] = 0x33;
    file[lastRowFirstPixel + 3] = 0xFF;  // blue of the next pixel: must not leak into the top byte
    decodeBackgroundFrom(file.data());
    EXPECT_EQ(BackgroundImage[0], 0x00332211u);
    EXPECT_EQ(BackgroundImage[1], 0x000000FFu);
}

TEST(BackgroundPicture, EmbeddedPictureTopLeftIsTheFirstPixelOfTheLastStoredRow) {
    decodeBackground();
    const uint8_t* b = BackgroundBitmap.data;
    auto stored = [b](int row, int x) {
        const uint8_t* p = b + 54 + (static_cast<size_t>(row) * 800 + x) * 3;
        return static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]);
    };
    EXPECT_EQ(BackgroundImage[0], stored(599, 0));
    EXPECT_EQ(BackgroundImage[599 * 800 + 799], stored(0, 799));
    EXPECT_EQ(BackgroundImage[300 * 800 + 123], stored(299, 123));
}

TEST(BackgroundPicture, DrawingCoversWhateverTheLastFrameLeft) {
    std::vector<uint8_t> file = numberedBitmap();
    decodeBackgroundFrom(file.data());
    for (uint32_t& p : korvane::render::Framebuffer) p = 0xDEADBE;
    drawBackground();
    EXPECT_EQ(std::memcmp(korvane::render::Framebuffer, BackgroundImage, sizeof BackgroundImage), 0);
}

}  // namespace
