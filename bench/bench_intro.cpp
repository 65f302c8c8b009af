// One complete intro frame as the loop composes it, without presenting: bar motion, bands, logo and
// lines, scroller, then the clear of the rows it drew. The clock moves on by one frame per iteration so the bar sweeps
// its whole range and the scroller runs through its message.
#include <benchmark/benchmark.h>

#include "content/content.h"
#include "intro/intro.h"
#include "intro/intro_scene.h"
#include "platform/fake/fake_platform.h"
#include "render/framebuffer.h"

using namespace korvane::content;
using namespace korvane::intro;

static void BM_IntroFrame(benchmark::State& state) {
    korvane::platform::fakeReset();
    prepareIntroLogo();
    loadIntroTextSets();
    prepareIntroFont();
    resetIntroScene();
    korvane::render::clearFramebuffer();
    double clock = 0.0;
    for (auto _ : state) {
        korvane::platform::fakeSetClock(clock);
        clock += korvane::platform::FAKE_FRAME_SECONDS;
        composeIntroFrame();
        clearIntroFrame();
        benchmark::DoNotOptimize(korvane::render::Framebuffer);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_IntroFrame);
