/*
 * Cuts a rectangle to the screen and blends one colour over what the Framebuffer already holds
 * there. fillBlendedRect does all the bounds work and calls the row blender that blendRows has in
 * use; the blenders trust the ranges they get. Each vector form leaves the end of a row to
 * blendTail, so all of them must give the same pixels as its scalar sums.
 */
#include "render/blend.h"

#include <algorithm>
#include <cstdint>

#include "render/framebuffer.h"
#include "render/vector_paths.h"

namespace korvane::render {

namespace {

// Blends rows of `width` pixels from `first` (row after row, 800 apart). Two channels at once: red
// and blue share one multiply, green has its own. Each product is at most 255 * 256, so the fields
// never carry into each other and every channel comes out exactly as
// (src * alpha + dst * (256 - alpha)) >> 8. The vector forms keep each channel in a 16-bit lane
// with the same sums (at most 65,280) and the same truncating shift.
struct BlendArgs {
    // Top left pixel after cutting; rows and width are then at least 1.
    uint32_t* first;
    int rows, width, alpha, red, green, blue;
};

// The sums need alpha in 0..256 and channels in 0..255. Alpha 0 keeps the colour below and 256
// replaces it; beyond 256 the unsigned keep would wrap.
void blendTail(uint32_t* out, int from, int width, const BlendArgs& b) {
    const uint32_t keep = 256u - static_cast<uint32_t>(b.alpha);
    const uint32_t colour = static_cast<uint32_t>(b.red) << 16 | static_cast<uint32_t>(b.green) << 8 |
                            static_cast<uint32_t>(b.blue);
    const uint32_t srcRB = (colour & 0xFF00FFu) * static_cast<uint32_t>(b.alpha);
    const uint32_t srcG = (colour & 0x00FF00u) * static_cast<uint32_t>(b.alpha);
    for (int i = from; i < width; ++i) {
        const uint32_t d = out[i];
        // With alpha 70, blue 200 over 100 gives (14000 + 18600) >> 8 = 127. The mask removes the
        // fraction bits of red that the shift moves into the green byte.
        const uint32_t rb = (((d & 0xFF00FFu) * keep + srcRB) >> 8) & 0xFF00FFu;
        const uint32_t g = (((d & 0x00FF00u) * keep + srcG) >> 8) & 0x00FF00u;
        out[i] = rb | g;
    }
}

void blendRowsBaseline(const BlendArgs& b) {
    for (int row = 0; row < b.rows; ++row) {
        uint32_t* out = b.first + row * SCREEN_WIDTH;
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i keep16 = _mm_set1_epi16(static_cast<short>(256 - b.alpha));
        // Products above 32767 turn negative as short but keep their 16 bits, which is all the
        // wrapping add and the logical shift below use.
        const short r = static_cast<short>(b.red * b.alpha), g = static_cast<short>(b.green * b.alpha),
                    bl = static_cast<short>(b.blue * b.alpha);
        // Arguments run from the highest lane down, so blue lands in the lowest, as in a 0xRRGGBB
        // pixel in memory.
        const __m128i src16 = _mm_set_epi16(0, r, g, bl, 0, r, g, bl);
        const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
        for (; i + 4 <= b.width; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(out + i));
            const __m128i lo = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), keep16), src16);
            const __m128i hi = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), keep16), src16);
            // The shifted lanes are at most 255, so the pack never saturates; the mask then clears
            // the top byte, as blendTail does.
            const __m128i packed = _mm_packus_epi16(_mm_srli_epi16(lo, 8), _mm_srli_epi16(hi, 8));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_and_si128(packed, rgbMask));
        }
#endif
        // Finishes the last 0..3 pixels, or the whole row without SSE2. For the 14-pixel thumb the
        // vectors take 12 and this takes 2.
        blendTail(out, i, b.width, b);
    }
}

#if defined(KORVANE_AVX2_FORMS)
// The target attribute allows AVX2 here whatever the build's flags, so this may run only on a
// processor that has it.
__attribute__((target("avx2"))) void blendRowsAvx2(const BlendArgs& b) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i keep16 = _mm256_set1_epi16(static_cast<short>(256 - b.alpha));
    const short r = static_cast<short>(b.red * b.alpha), g = static_cast<short>(b.green * b.alpha),
                bl = static_cast<short>(b.blue * b.alpha);
    const __m256i src16 = _mm256_set_epi16(0, r, g, bl, 0, r, g, bl, 0, r, g, bl, 0, r, g, bl);
    const __m256i rgbMask = _mm256_set1_epi32(0x00FFFFFF);
    for (int row = 0; row < b.rows; ++row) {
        uint32_t* out = b.first + row * SCREEN_WIDTH;
        int i = 0;
        for (; i + 8 <= b.width; i += 8) {
            const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(out + i));
            // Unpack and pack both work within each 128-bit half, so the pixels come back in order
            // without a permute.
            const __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), keep16), src16);
            const __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), keep16), src16);
            const __m256i packed = _mm256_packus_epi16(_mm256_srli_epi16(lo, 8), _mm256_srli_epi16(hi, 8));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + i), _mm256_and_si256(packed, rgbMask));
        }
        blendTail(out, i, b.width, b);
    }
}
#endif

using BlendRows = void (*)(const BlendArgs&);
VectorForms<BlendRows> blendRows{blendRowsBaseline, KORVANE_AVX2_FORM(blendRowsAvx2)};

}  // namespace

void chooseBlendForms(bool baseline) { blendRows.choose(baseline); }
bool blendFormsAreAvx2() { return blendRows.usesAvx2(); }

void fillBlendedRect(int x, int y, int w, int h, int alpha, int red, int green, int blue) {
    // Zero is a valid size, one column or row; only negative sizes are empty.
    if (w < 0 || h < 0) return;
    const long long left = std::max(x, 0), top = std::max(y, 0);
    // Widened before adding, so a large x + w cannot overflow int.
    const long long right = std::min<long long>(static_cast<long long>(x) + w, SCREEN_WIDTH - 1);
    const long long bottom = std::min<long long>(static_cast<long long>(y) + h, SCREEN_HEIGHT - 1);
    // Cutting leaves the ends crossed when the rectangle lies wholly off the screen.
    if (left > right || top > bottom) return;
    blendRows.inUse({&Framebuffer[top * SCREEN_WIDTH + left], static_cast<int>(bottom - top + 1),
               static_cast<int>(right - left + 1), alpha, red, green, blue});
}

}  // namespace korvane::render
