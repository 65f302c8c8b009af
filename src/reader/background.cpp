#include "reader/background.h"

#include <cstring>
#include <vector>

#include "content/assets.h"
#include "reader/reader.h"

uint32_t BackgroundImage[SCREEN_WIDTH * SCREEN_HEIGHT];

namespace {
constexpr int kPixels = SCREEN_WIDTH * SCREEN_HEIGHT;
constexpr int kLastByte = 54 + kPixels * 3 - 1;  // 1,440,053: the red byte of the last stored pixel
}  // namespace

void decodeBackgroundFrom(const uint8_t* file) {
    // Walk the pixel data backwards from the last stored pixel: the working image is the picture
    // turned by half a turn (top row first, each row right to left).
    std::vector<uint32_t> working(kPixels);
    for (int i = 0; i < kPixels; ++i) {
        int j = kLastByte - 3 * i;
        uint32_t blue = file[j - 2], green = file[j - 1], red = file[j];
        working[i] = red << 16 | green << 8 | blue;
    }
    // Mirror each row, which leaves the picture upright and unmirrored.
    for (int y = 0; y < SCREEN_HEIGHT; ++y)
        for (int x = 0; x < SCREEN_WIDTH; ++x)
            BackgroundImage[y * SCREEN_WIDTH + x] = working[y * SCREEN_WIDTH + (SCREEN_WIDTH - 1 - x)];
}

void decodeBackground() { decodeBackgroundFrom(BackgroundBitmap.data); }

void drawBackground() { std::memcpy(Framebuffer, BackgroundImage, sizeof BackgroundImage); }
