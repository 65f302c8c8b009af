// The raster bars: two fixed bands behind lines 3 and 4 and the moving green bar. Every bar row is
// one colour over columns 50..749; the rest of the row is left as it is.
#include <algorithm>

#include "intro/hot_path.h"
#include "intro/intro_scene.h"
#include "render/framebuffer.h"

namespace {

// Band A (red), rows 390..410, shaded light to dark towards its edges; band B is the same in blue.
constexpr uint32_t kBandA[STATIC_BAND_ROWS] = {
    0xAA0000, 0xAA0000, 0xAA0000, 0xDD5555, 0xDD5555, 0xDD5555, 0xDD5555, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xDD5555, 0xDD5555, 0xDD5555, 0xDD5555, 0xAA0000, 0xAA0000, 0xAA0000,
};
constexpr uint32_t kBandB[STATIC_BAND_ROWS] = {
    0x0000AA, 0x0000AA, 0x0000AA, 0x5555DD, 0x5555DD, 0x5555DD, 0x5555DD, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x5555DD, 0x5555DD, 0x5555DD, 0x5555DD, 0x0000AA, 0x0000AA, 0x0000AA,
};

// The moving bar (green), 49 rows, symmetric about its row 24.
constexpr uint32_t G1 = 0x00AA00, G2 = 0x55DD55, W = 0xFFFFFF;
constexpr uint32_t kMovingBar[MOVING_BAR_ROWS] = {
    G1, G1, G1, G2, G2, G2, G1, G1, G1,                  // rows 0..8
    G2, G2, G2, G2, G2, G2, W,  W,  W,  G2, G2, G2,      // rows 9..20
    W,  W,  W,  W,  W,  W,  W,                           // rows 21..27
    G2, G2, G2, W,  W,  W,  G2, G2, G2, G2, G2, G2,      // rows 28..39
    G1, G1, G1, G2, G2, G2, G1, G1, G1,                  // rows 40..48
};

// One bar row; a row off the screen is left out.
void fillBarRow(int row, uint32_t colour) {
    if (row < 0 || row >= SCREEN_HEIGHT) return;
    uint32_t* start = &Framebuffer[row * SCREEN_WIDTH + BAR_LEFT];
    std::fill(start, start + (BAR_RIGHT - BAR_LEFT + 1), colour);
}

}  // namespace

INTRO_HOT_PATH void drawStaticBars() {
    for (int r = 0; r < STATIC_BAND_ROWS; ++r) fillBarRow(BAND_A_TOP + r, kBandA[r]);
    for (int r = 0; r < STATIC_BAND_ROWS; ++r) fillBarRow(BAND_B_TOP + r, kBandB[r]);
}

INTRO_HOT_PATH void drawMovingBar(int top) {
    for (int r = 0; r < MOVING_BAR_ROWS; ++r) fillBarRow(top + r, kMovingBar[r]);
}
