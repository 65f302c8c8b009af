// The physical floors every frame pays: one full copy (the reader starts each frame with the
// background) and one full clear (the intro clears after each frame).
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "render/framebuffer.h"

using namespace korvane::render;

static void BM_FramebufferCopy(benchmark::State& state) {
    std::vector<uint32_t> source(SCREEN_PIXELS, 0x00336699);
    for (auto _ : state) {
        std::memcpy(Framebuffer, source.data(), sizeof Framebuffer);
        benchmark::DoNotOptimize(Framebuffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FramebufferCopy);

static void BM_FramebufferClear(benchmark::State& state) {
    for (auto _ : state) {
        std::memset(Framebuffer, 0, sizeof Framebuffer);
        benchmark::DoNotOptimize(Framebuffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FramebufferClear);
