// The raster bars: two fixed bands behind lines 3 and 4 and the moving green bar. Every bar row is
// one colour over columns 50..749; the rest of the row is left as it is.
#include <algorithm>

#include "intro/intro_paths.h"
#include "intro/intro_scene.h"
#include "render/framebuffer.h"

namespace korvane::intro {

namespace {

// Band A (red), rows 390..410, shaded light to dark towards its edges; band B is the same in blue.
constexpr uint32_t BAND_A[STATIC_BAND_ROWS] = {
    0xAA0000, 0xAA0000, 0xAA0000, 0xDD5555, 0xDD5555, 0xDD5555, 0xDD5555, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xDD5555, 0xDD5555, 0xDD5555, 0xDD5555, 0xAA0000, 0xAA0000, 0xAA0000,
};
constexpr uint32_t BAND_B[STATIC_BAND_ROWS] = {
    0x0000AA, 0x0000AA, 0x0000AA, 0x5555DD, 0x5555DD, 0x5555DD, 0x5555DD, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
    0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x5555DD, 0x5555DD, 0x5555DD, 0x5555DD, 0x0000AA, 0x0000AA, 0x0000AA,
};

// The moving bar (green), 49 rows, symmetric about its row 24.
constexpr uint32_t G1 = 0x00AA00, G2 = 0x55DD55, W = 0xFFFFFF;
constexpr uint32_t MOVING_BAR[MOVING_BAR_ROWS] = {
    G1, G1, G1, G2, G2, G2, G1, G1, G1,                  // rows 0..8
    G2, G2, G2, G2, G2, G2, W,  W,  W,  G2, G2, G2,      // rows 9..20
    W,  W,  W,  W,  W,  W,  W,                           // rows 21..27
    G2, G2, G2, W,  W,  W,  G2, G2, G2, G2, G2, G2,      // rows 28..39
    G1, G1, G1, G2, G2, G2, G1, G1, G1,                  // rows 40..48
};

// The columns BAR_LEFT..BAR_RIGHT of one row from `start` (its first pixel) in one colour.
constexpr int BAR_WIDTH = BAR_RIGHT - BAR_LEFT + 1;
using FillBarSpan = void (*)(uint32_t* start, uint32_t colour);

void fillBarSpanBaseline(uint32_t* start, uint32_t colour) { std::fill(start, start + BAR_WIDTH, colour); }

#if defined(KORVANE_AVX2_FORMS)
__attribute__((target("avx2"))) void fillBarSpanAvx2(uint32_t* start, uint32_t colour) {
    static_assert(BAR_WIDTH >= 8);
    const __m256i eight = _mm256_set1_epi32(static_cast<int>(colour));
    int i = 0;
    for (; i + 8 <= BAR_WIDTH; i += 8) _mm256_storeu_si256(reinterpret_cast<__m256i*>(start + i), eight);
    // The last eight pixels again, over part of the ones just written.
    if (i < BAR_WIDTH) _mm256_storeu_si256(reinterpret_cast<__m256i*>(start + BAR_WIDTH - 8), eight);
}
#endif

render::VectorForms<FillBarSpan> fillBarSpan{fillBarSpanBaseline, KORVANE_AVX2_FORM(fillBarSpanAvx2)};

// One bar row; a row off the screen is left out.
void fillBarRow(int row, uint32_t colour) {
    if (row < 0 || row >= render::SCREEN_HEIGHT) return;
    fillBarSpan.inUse(&render::Framebuffer[row * render::SCREEN_WIDTH + BAR_LEFT], colour);
}

}  // namespace

void chooseBarForms(bool baseline) { fillBarSpan.choose(baseline); }
bool barFormsAreAvx2() { return fillBarSpan.usesAvx2(); }

void drawStaticBars() {
    for (int r = 0; r < STATIC_BAND_ROWS; ++r) fillBarRow(BAND_A_TOP + r, BAND_A[r]);
    for (int r = 0; r < STATIC_BAND_ROWS; ++r) fillBarRow(BAND_B_TOP + r, BAND_B[r]);
}

void drawMovingBar(int top) {
    for (int r = 0; r < MOVING_BAR_ROWS; ++r) fillBarRow(top + r, MOVING_BAR[r]);
}

}  // namespace korvane::intro
