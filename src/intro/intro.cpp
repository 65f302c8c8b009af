// The intro's scene state, the logo, the five lines and the hidden switch.
#include "intro/intro.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "content/assets.h"
#include "intro/intro_paths.h"
#include "intro/intro_scene.h"
#include "platform/platform.h"
#include "render/framebuffer.h"

namespace korvane::intro {

uint32_t logoPalette[256];
int32_t logoPixels[LOGO_WIDTH * LOGO_IMAGE_ROWS];

IntroScene intro;

namespace {

constexpr int LOGO_DRAWN_COLUMNS = LOGO_LAST_COLUMN - LOGO_FIRST_COLUMN + 1;  // 701

// The logo's colours, looked up once from the prepared tables: for each variant and row the 701
// drawn columns' palette colours (0 transparent) and the span from the first to the last opaque
// one, so a frame only selects between logo and screen colour over that span.
struct LogoVariant {
    uint32_t colours[LOGO_VARIANT_ROWS][LOGO_DRAWN_COLUMNS];
    int first[LOGO_VARIANT_ROWS];  // first > last: nothing to draw in the row
    int last[LOGO_VARIANT_ROWS];
};
LogoVariant logoVariants[2];

void findLogoColours() {
    for (int v = 0; v < 2; ++v) {
        LogoVariant& variant = logoVariants[v];
        for (int r = 0; r < LOGO_VARIANT_ROWS; ++r) {
            const int32_t* row = &logoPixels[(v * LOGO_VARIANT_ROWS + r) * LOGO_WIDTH + LOGO_FIRST_COLUMN];
            variant.first[r] = LOGO_DRAWN_COLUMNS;
            variant.last[r] = -1;
            for (int i = 0; i < LOGO_DRAWN_COLUMNS; ++i) {
                uint32_t colour = logoPalette[row[i]];
                variant.colours[r][i] = colour;
                if (colour == 0) continue;
                variant.first[r] = std::min(variant.first[r], i);
                variant.last[r] = i;
            }
        }
    }
}

// Opaque logo colours over the screen's; transparent pixels keep what they hold. The baseline form
// is written as a select over the whole span so that the compiler vectorises it.
using SelectRow = void (*)(uint32_t* screen, const uint32_t* colours, int count);

void selectRowBaseline(uint32_t* __restrict screen, const uint32_t* __restrict colours, int count) {
    for (int i = 0; i < count; ++i) screen[i] = colours[i] != 0 ? colours[i] : screen[i];
}

#if defined(KORVANE_AVX2_FORMS)
__attribute__((target("avx2"))) void selectRowAvx2(uint32_t* __restrict screen, const uint32_t* __restrict colours,
                                                   int count) {
    const __m256i transparent = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i logo = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(colours + i));
        __m256i* out = reinterpret_cast<__m256i*>(screen + i);
        const __m256i keep = _mm256_cmpeq_epi32(logo, transparent);
        _mm256_storeu_si256(out, _mm256_blendv_epi8(logo, _mm256_loadu_si256(out), keep));
    }
    for (; i < count; ++i) screen[i] = colours[i] != 0 ? colours[i] : screen[i];
}
#endif

render::VectorForms<SelectRow> selectRow{selectRowBaseline, KORVANE_AVX2_FORM(selectRowAvx2)};

uint32_t paletteEntry(const uint8_t* palette, int i) {
    return static_cast<uint32_t>(palette[3 * i]) << 16 | static_cast<uint32_t>(palette[3 * i + 1]) << 8 |
           palette[3 * i + 2];
}

}  // namespace

// --- Preparation ---------------------------------------------------------------------------------

void prepareIntroLogoFrom(const uint8_t* palette, const uint8_t* image) {
    for (int i = 0; i < 256; ++i) logoPalette[i] = paletteEntry(palette, i);
    for (int i = 0; i < LOGO_WIDTH * LOGO_IMAGE_ROWS; ++i) logoPixels[i] = image[i];
    findLogoColours();
}

void prepareIntroLogo() {
    // An asset of another size would be read past its end; a missing one leaves the logo blank.
    static const uint8_t BLANK_LOGO[LOGO_WIDTH * LOGO_IMAGE_ROWS] = {};
    const content::EmbeddedBytes palette = content::issueAsset(content::ASSET_INTRO_LOGO_PALETTE), image = content::issueAsset(content::ASSET_INTRO_LOGO_IMAGE);
    bool paletteFits = palette.data && palette.size >= 768;
    bool imageFits = image.data && image.size >= sizeof BLANK_LOGO;
    prepareIntroLogoFrom(paletteFits ? palette.data : BLANK_LOGO, imageFits ? image.data : BLANK_LOGO);
}

void resetIntroScene() {
    intro = IntroScene{};
    intro.introTexts = content::NormalIntroTextSet;
}

// --- Drawing -------------------------------------------------------------------------------------

void chooseLogoForms(bool baseline) { selectRow.choose(baseline); }
bool logoFormsAreAvx2() { return selectRow.usesAvx2(); }

void drawLogo(int x, int y) {
    // Image column c lands on screen column x - 51 + c; colour 0 is transparent. Rows and columns
    // off the screen are left out.
    const LogoVariant& variant = logoVariants[intro.alternativeTextActive == 1 ? 1 : 0];
    int leftmost = x - LOGO_COLUMN_SHIFT + LOGO_FIRST_COLUMN;  // screen column of drawn column 0
    for (int r = 0; r < LOGO_VARIANT_ROWS; ++r) {
        int screenRow = y + r;
        if (screenRow < 0 || screenRow >= render::SCREEN_HEIGHT) continue;
        int from = std::max(variant.first[r], -leftmost);
        int to = std::min(variant.last[r], render::SCREEN_WIDTH - 1 - leftmost);
        if (from > to) continue;
        selectRow.inUse(&render::Framebuffer[screenRow * render::SCREEN_WIDTH + leftmost + from], &variant.colours[r][from], to - from + 1);
    }
}

int centredLineX(int length) {
    // 800 - 16 n is always even, so the quotient is whole.
    return static_cast<int>(std::nearbyint((render::SCREEN_WIDTH - static_cast<double>(BIG_GLYPH_SIZE) * length) / 2.0));
}

namespace {
void drawLine(int n) {
    const std::string& line = intro.introTexts.lines[n];
    drawBigText(line, centredLineX(static_cast<int>(line.size())), INTRO_LINES[n].y, INTRO_LINES[n].colour);
}
}  // namespace

void drawLogoAndText() {
    int barTop = static_cast<int>(std::nearbyint(intro.barY));
    if (intro.barInFront == 1) {
        drawLogo(LOGO_X, LOGO_Y);
        drawLine(1);
        drawMovingBar(barTop);
    } else {
        drawMovingBar(barTop);
        drawLogo(LOGO_X, LOGO_Y);
        drawLine(1);
    }
    for (int n = 2; n <= content::INTRO_LINE_COUNT; ++n) drawLine(n);
}

void composeIntroFrame() {
    intro.previousBarY = intro.barY;
    intro.barY = BAR_SWING_CENTRE + BAR_SWING_REACH * std::sin(BAR_SWING_RATE * platform::clockSeconds());
    intro.drawnBarTop = static_cast<int>(std::nearbyint(intro.barY));
    intro.barInFront = intro.barY > intro.previousBarY ? 1 : 0;
    drawStaticBars();
    drawLogoAndText();
    drawScroller();
}

void clearIntroFrame() {
    // Every row a frame draws in, top to bottom: the bar where it was, the logo, the five lines
    // (the bands behind lines 3 and 4 reach further) and the scroller.
    struct Rows {
        int first, end;
    };
    Rows drawn[] = {
        {intro.drawnBarTop, intro.drawnBarTop + MOVING_BAR_ROWS},
        {LOGO_Y, LOGO_Y + LOGO_VARIANT_ROWS},
        {INTRO_LINES[1].y, INTRO_LINES[1].y + BIG_GLYPH_SIZE},
        {INTRO_LINES[2].y, INTRO_LINES[2].y + BIG_GLYPH_SIZE},
        {std::min(BAND_A_TOP, INTRO_LINES[3].y), std::max(BAND_A_TOP + STATIC_BAND_ROWS, INTRO_LINES[3].y + BIG_GLYPH_SIZE)},
        {std::min(BAND_B_TOP, INTRO_LINES[4].y), std::max(BAND_B_TOP + STATIC_BAND_ROWS, INTRO_LINES[4].y + BIG_GLYPH_SIZE)},
        {SCROLLER_Y, SCROLLER_Y + BIG_GLYPH_SIZE},
        {INTRO_LINES[5].y, INTRO_LINES[5].y + BIG_GLYPH_SIZE},
    };
    std::sort(std::begin(drawn), std::end(drawn), [](const Rows& a, const Rows& b) { return a.first < b.first; });
    int cleared = 0;  // rows above this one are clear already
    for (const Rows& r : drawn) {
        render::clearFramebufferRows(std::max(r.first, cleared), r.end);
        cleared = std::max(cleared, r.end);
    }
}

void pollHiddenSwitch() {
    // All three keys are read on every pass, even after the switch has fired.
    int32_t j = platform::keyState(platform::VK_J);
    int32_t q = platform::keyState(platform::VK_Q);
    int32_t x = platform::keyState(platform::VK_X);
    if (intro.alternativeTextActive != 0 || !platform::hiddenKeysTogether(j, q, x)) return;
    intro.alternativeTextActive = 1;
    for (int n = 1; n <= content::INTRO_LINE_COUNT; ++n) intro.introTexts.lines[n] = content::AlternativeIntroTextSet.lines[n];
    intro.introTexts.scroller = content::AlternativeIntroTextSet.scroller;
    intro.scrollIndex = 1;
    intro.scrollOffset = 0.0;
}

}  // namespace korvane::intro
