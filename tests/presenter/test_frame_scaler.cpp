// The sharp scaler gives the picture SDL's renderer gave (a nearest prescale to the next whole
// multiple, then SDL's linear scale), in its vector form and its plain form alike; whole-number
// scales are exact enlargements; and rescaling only the rows that changed gives the whole picture.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "../common/machine_avx2.h"
#include "platform/frame_scaler.h"

using namespace korvane::platform;

namespace {

using Picture = std::vector<uint32_t>;

Picture randomPicture(int w, int h, unsigned seed) {
    std::mt19937 random(seed);
    Picture p(static_cast<size_t>(w) * h);
    // Blocks of one colour with random edges, as text and art have, and noise in between.
    for (size_t i = 0; i < p.size(); ++i) p[i] = random() & 0x00FFFFFF;
    for (int y = 0; y + 3 < h; y += 5)
        for (int x = 0; x < w; ++x) p[static_cast<size_t>(y) * w + x] = p[static_cast<size_t>(y + 1) * w + x] = 0x00FFFFFF;
    return p;
}

SDL_Surface* surfaceOf(Picture& p, int w, int h) {
    return SDL_CreateRGBSurfaceWithFormatFrom(p.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGB888);
}

// What the renderer did: nearest to k times the source, then linear to the target.
Picture sdlSharpScale(Picture source, int sw, int sh, int tw, int th) {
    const double scale = std::min(static_cast<double>(tw) / sw, static_cast<double>(th) / sh);
    const int k = std::max(1, static_cast<int>(std::ceil(scale)));
    Picture enlarged(static_cast<size_t>(sw) * k * sh * k), out(static_cast<size_t>(tw) * th);
    SDL_Surface* s = surfaceOf(source, sw, sh);
    SDL_Surface* e = surfaceOf(enlarged, sw * k, sh * k);
    SDL_Surface* o = surfaceOf(out, tw, th);
    EXPECT_EQ(SDL_SoftStretch(s, nullptr, e, nullptr), 0) << SDL_GetError();
    EXPECT_EQ(SDL_SoftStretchLinear(e, nullptr, o, nullptr), 0) << SDL_GetError();
    SDL_FreeSurface(s);
    SDL_FreeSurface(e);
    SDL_FreeSurface(o);
    return out;
}

int largestChannelDifference(const Picture& a, const Picture& b, int* pixelsDiffering) {
    int largest = 0;
    *pixelsDiffering = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] == b[i]) continue;
        ++*pixelsDiffering;
        for (int shift = 0; shift < 24; shift += 8)
            largest = std::max(largest, std::abs(static_cast<int>((a[i] >> shift) & 0xFF) -
                                                 static_cast<int>((b[i] >> shift) & 0xFF)));
    }
    return largest;
}

struct Sizes {
    int sw, sh, tw, th;
};

class SharpScale : public ::testing::TestWithParam<Sizes> {};

TEST_P(SharpScale, MatchesTheRenderersPictureInBothForms) {
    const Sizes z = GetParam();
    Picture source = randomPicture(z.sw, z.sh, static_cast<unsigned>(z.tw * 31 + z.th));
    const Picture expected = sdlSharpScale(source, z.sw, z.sh, z.tw, z.th);
    SharpScaler scaler;
    scaler.setLayout(z.sw, z.sh, z.tw, z.th);
    // A pitch wider than the target, as a window surface has, with a guard colour beside it.
    const int pitch = z.tw + 5;
    Picture vector(static_cast<size_t>(pitch) * z.th, 0xDEADBEEF), plain(vector);
    // Where the machine has AVX2 the best form is the vector one, and the switch leaves it.
    ASSERT_EQ(scalerUsesAvx2(), machineHasAvx2());
    scaler.scaleRows(source.data(), 0, z.th, vector.data(), pitch);
    useBaselineScalerPaths(true);
    ASSERT_FALSE(scalerUsesAvx2());
    scaler.scaleRows(source.data(), 0, z.th, plain.data(), pitch);
    useBaselineScalerPaths(false);
    Picture v, p;
    for (int y = 0; y < z.th; ++y) {
        for (int x = z.tw; x < pitch; ++x) ASSERT_EQ(vector[static_cast<size_t>(y) * pitch + x], 0xDEADBEEFu) << "wrote beside the target";
        v.insert(v.end(), vector.begin() + static_cast<ptrdiff_t>(y) * pitch, vector.begin() + static_cast<ptrdiff_t>(y) * pitch + z.tw);
        p.insert(p.end(), plain.begin() + static_cast<ptrdiff_t>(y) * pitch, plain.begin() + static_cast<ptrdiff_t>(y) * pitch + z.tw);
    }
    int differing = 0;
    EXPECT_EQ(largestChannelDifference(v, p, &differing), 0) << differing << " pixels differ between the two forms";
    EXPECT_LE(largestChannelDifference(v, expected, &differing), 1) << differing << " pixels differ from SDL's";
    RecordProperty("pixels_differing_from_sdl", differing);
}

INSTANTIATE_TEST_SUITE_P(Screens, SharpScale,
                         ::testing::Values(Sizes{800, 600, 960, 720},     // 1280 x 720
                                           Sizes{800, 600, 1440, 1080},   // 1920 x 1080
                                           Sizes{800, 600, 2880, 2160},   // 3840 x 2160
                                           Sizes{800, 600, 1366, 1024},   // 1366 x 1024, 1280 x 1024
                                           Sizes{800, 600, 640, 480},     // a smaller screen
                                           Sizes{13, 7, 37, 21},          // odd sizes, a partial last group
                                           Sizes{9, 9, 10, 11}),
                         [](const ::testing::TestParamInfo<Sizes>& i) {
                             return std::to_string(i.param.sw) + "x" + std::to_string(i.param.sh) + "_to_" +
                                    std::to_string(i.param.tw) + "x" + std::to_string(i.param.th);
                         });

TEST(SharpScale, WholeNumberScalesAreExactEnlargements) {
    for (int k : {1, 2, 3}) {
        const int sw = 800, sh = 600, tw = sw * k, th = sh * k;
        Picture source = randomPicture(sw, sh, 7u + k);
        SharpScaler scaler;
        scaler.setLayout(sw, sh, tw, th);
        EXPECT_TRUE(scaler.wholeScale());
        Picture out(static_cast<size_t>(tw) * th);
        scaler.scaleRows(source.data(), 0, th, out.data(), tw);
        int wrong = 0;
        for (int y = 0; y < th; ++y)
            for (int x = 0; x < tw; ++x) wrong += out[static_cast<size_t>(y) * tw + x] != source[static_cast<size_t>(y / k) * sw + x / k];
        EXPECT_EQ(wrong, 0) << "at " << k << "x";
    }
}

// Frames that differ in a few row bands: scaling only the target rows of the changed bands onto the
// previous picture gives the picture of the new frame.
TEST(FrameDamageBands, RescalingChangedBandsGivesTheWholePicture) {
    const int sw = 800, sh = 600;
    for (Sizes z : {Sizes{sw, sh, 1440, 1080}, Sizes{sw, sh, 800, 600}, Sizes{sw, sh, 2880, 2160}, Sizes{sw, sh, 640, 480}}) {
        SharpScaler scaler;
        scaler.setLayout(sw, sh, z.tw, z.th);
        FrameDamage damage(sw, sh);
        Picture frame = randomPicture(sw, sh, 3);
        Picture shown(static_cast<size_t>(z.tw) * z.th), expected(shown);
        ASSERT_EQ(damage.update(frame.data()).size(), 1u);
        scaler.scaleRows(frame.data(), 0, z.th, shown.data(), z.tw);
        std::mt19937 random(11);
        for (int step = 0; step < 20; ++step) {
            const int row = static_cast<int>(random() % sh), rows = 1 + static_cast<int>(random() % 30);
            for (int y = row; y < std::min(sh, row + rows); ++y) frame[static_cast<size_t>(y) * sw + random() % sw] ^= 0x00808080;
            for (const auto& run : damage.update(frame.data())) {
                int first = 0, end = 0;
                scaler.targetRowsFor(run.first, run.second, &first, &end);
                scaler.scaleRows(frame.data(), first, end, shown.data(), z.tw);
            }
            scaler.scaleRows(frame.data(), 0, z.th, expected.data(), z.tw);
            ASSERT_EQ(shown, expected) << z.tw << "x" << z.th << ", step " << step;
        }
    }
}

TEST(FrameDamageBands, ReportsChangedBandsMerged) {
    const int w = 16, h = 64;  // eight bands of eight rows
    FrameDamage damage(w, h);
    Picture frame(static_cast<size_t>(w) * h, 1);
    using Runs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(damage.update(frame.data()), (Runs{{0, 64}})) << "the first frame is all new";
    EXPECT_EQ(damage.update(frame.data()), Runs{}) << "an unchanged frame";
    frame[17 * w + 3] = 2;  // band 2
    frame[18 * w + 3] = 2;
    frame[40 * w] = 2;      // band 5
    frame[48 * w + 15] = 2; // band 6, next to band 5
    EXPECT_EQ(damage.update(frame.data()), (Runs{{16, 24}, {40, 56}}));
    frame[63 * w + 15] = 3;  // the last pixel
    EXPECT_EQ(damage.update(frame.data()), (Runs{{56, 64}}));
    damage.invalidate();
    EXPECT_EQ(damage.update(frame.data()), (Runs{{0, 64}})) << "after invalidate";
}

TEST(FrameDamageBands, SeesAChangeAtAnyPixelOfABand) {
    // 21 pixels a row: a band of 168 pixels is compared in two whole blocks and a tail of 40.
    const int w = 21, h = 24;
    FrameDamage damage(w, h);
    Picture frame(static_cast<size_t>(w) * h, 1);
    damage.update(frame.data());
    using Runs = std::vector<std::pair<int, int>>;
    for (int at = 0; at < w * 8; ++at) {
        frame[8 * w + at] = 2;
        EXPECT_EQ(damage.update(frame.data()), (Runs{{8, 16}})) << "pixel " << at << " of the middle band";
        frame[8 * w + at] = 1;
        damage.update(frame.data());
    }
}

}  // namespace
