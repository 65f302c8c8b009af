// What showing a frame on a larger screen costs without a GPU: the sharp scale of the whole frame
// into the target rectangle of a 1280 x 720, 1920 x 1080 and 3840 x 2160 screen, each against one
// memcpy of the target's size (the least any way of putting that many pixels on the screen costs).
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/frame_scaler.h"
#include "render/framebuffer.h"

namespace {

// The target rectangles of the three screens (the 4:3 frame letterboxed).
constexpr int TARGETS[][2] = {{960, 720}, {1440, 1080}, {2880, 2160}};

std::vector<uint32_t> benchFrame() {
    std::vector<uint32_t> frame(korvane::render::SCREEN_PIXELS);
    std::mt19937 random(5);
    for (uint32_t& p : frame) p = random() & 0x00FFFFFF;
    return frame;
}

void BM_SharpScale(benchmark::State& state) {
    const int w = TARGETS[state.range(0)][0], h = TARGETS[state.range(0)][1];
    const std::vector<uint32_t> frame = benchFrame();
    std::vector<uint32_t> target(static_cast<size_t>(w) * h);
    korvane::platform::SharpScaler scaler;
    scaler.setLayout(korvane::render::SCREEN_WIDTH, korvane::render::SCREEN_HEIGHT, w, h);
    for (auto _ : state) {
        scaler.scaleRows(frame.data(), 0, h, target.data(), w);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SharpScale)->DenseRange(0, 2);

void BM_TargetCopy(benchmark::State& state) {
    const size_t pixels = static_cast<size_t>(TARGETS[state.range(0)][0]) * TARGETS[state.range(0)][1];
    std::vector<uint32_t> source(pixels, 0x00336699), target(pixels);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), pixels * sizeof(uint32_t));
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TargetCopy)->DenseRange(0, 2);

}  // namespace
