#include "reader/background.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "content/assets.h"
#include "reader/reader.h"

namespace korvane::reader {

uint32_t BackgroundImage[render::SCREEN_PIXELS];

namespace {
constexpr int LAST_RED_BYTE = BITMAP_PIXEL_DATA + render::SCREEN_PIXELS * 3 - 1;  // 1,440,053: of the last stored pixel
}  // namespace

void decodeBackgroundFrom(const uint8_t* file) {
    // Walk the pixel data backwards from the last stored pixel: the working image is the picture
    // turned by half a turn (top row first, each row right to left).
    std::vector<uint32_t> working(render::SCREEN_PIXELS);
    for (int i = 0; i < render::SCREEN_PIXELS; ++i) {
        int j = LAST_RED_BYTE - 3 * i;
        uint32_t blue = file[j - 2], green = file[j - 1], red = file[j];
        working[i] = red << 16 | green << 8 | blue;
    }
    // Mirror each row, which leaves the picture upright and unmirrored.
    for (int y = 0; y < render::SCREEN_HEIGHT; ++y)
        for (int x = 0; x < render::SCREEN_WIDTH; ++x)
            BackgroundImage[y * render::SCREEN_WIDTH + x] = working[y * render::SCREEN_WIDTH + (render::SCREEN_WIDTH - 1 - x)];
}

void decodeBackground() {
    const content::EmbeddedBytes bitmap = content::issueAsset(content::ASSET_BACKGROUND);
    if (bitmap.data && bitmap.size >= BITMAP_PIXEL_DATA + render::SCREEN_PIXELS * 3u) decodeBackgroundFrom(bitmap.data);
}

void drawBackground() { std::memcpy(render::Framebuffer, BackgroundImage, sizeof BackgroundImage); }

void drawBackgroundRows(int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, render::SCREEN_HEIGHT);
    if (first < end)
        std::memcpy(&render::Framebuffer[first * render::SCREEN_WIDTH], &BackgroundImage[first * render::SCREEN_WIDTH],
                    sizeof(uint32_t) * render::SCREEN_WIDTH * (end - first));
}

void drawBackgroundRowsAround(int first, int end, int from, int to) {
    from = std::clamp(from, 0, render::SCREEN_WIDTH);
    to = std::clamp(to, from, render::SCREEN_WIDTH);
    for (int row = std::max(first, 0); row < std::min(end, render::SCREEN_HEIGHT); ++row) {
        const int at = row * render::SCREEN_WIDTH;
        std::memcpy(&render::Framebuffer[at], &BackgroundImage[at], sizeof(uint32_t) * from);
        std::memcpy(&render::Framebuffer[at + to], &BackgroundImage[at + to], sizeof(uint32_t) * (render::SCREEN_WIDTH - to));
    }
}

}  // namespace korvane::reader
