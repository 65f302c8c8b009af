// The cost of one complete reader frame: background, thumb, page 5 in mid-scroll with full
// 80-character lines and heading bars, every button glowing, the ticker with colour codes, the
// status panel and the pointer; once as the page scrolls (every text row drawn) and once with a
// page change's transition half open (which hides about half the rows). The state is set up again
// before every frame, so that every measured frame draws the same picture.
#include <benchmark/benchmark.h>

#include <string>

#include "content/content.h"
#include "core/spine.h"
#include "platform/fake/fake_platform.h"
#include "reader/reader.h"
#include "render/framebuffer.h"

using namespace korvane::content;
using namespace korvane::platform;
using namespace korvane::reader;

namespace {

constexpr int BENCH_PAGE = 5;
constexpr int BENCH_PAGE_LINES = 1574;

// Full lines in every colour, with a heading bar every 24 lines (rules, the rainbow and bars).
void fillBenchPage() {
    const char* const bars[] = {"<H1>", "<H6>", "<H7>", "<H13>", "<H3>", "<H10>"};
    for (int l = 0; l < PAGE_STORE_LINES; ++l) {
        PageStore[l][BENCH_PAGE].clear();
        LineColourTable[l][BENCH_PAGE] = 0;
    }
    for (int l = 1; l < BENCH_PAGE_LINES; ++l) {
        std::string line;
        if (l % 24 == 0) {
            line = bars[(l / 24) % 6];
        } else {
            for (int c = 0; c < 80; ++c) line += static_cast<char>(33 + (l * 7 + c * 13) % 94);
        }
        PageStore[l][BENCH_PAGE] = line;
        LineColourTable[l][BENCH_PAGE] = 1 + (l / 10) % 8;
    }
    PageStore[BENCH_PAGE_LINES][BENCH_PAGE] = END_TAG;
}

std::string benchTickerText() {
    std::string text(TICKER_LEAD_SPACES, ' ');
    for (int i = 0; text.size() < 1428; ++i)
        text += std::string("{") + TICKER_CODE_LETTERS[i % 8] + "}Greetings to every crew ";
    return text + TICKER_ENDING;
}

void setUpReader() {
    korvane::platform::fakeReset();
    korvane::core::startUp();
    fillBenchPage();
    TickerText = benchTickerText();
    reader.currentPage = reader.displayedPage = BENCH_PAGE;
    loadPage(BENCH_PAGE);
    // The pointer rests over the page text; the button is up.
    korvane::platform::fakePush({InputEvent::Kind::MouseMove, 400, 300});
    korvane::platform::fakeTakeIn();
}

void setUpFrame(bool transition) {
    reader.scrollLine = 700;
    reader.pixelOffset = -5;
    reader.transitionState = transition ? TRANSITION_OPENING : TRANSITION_IDLE;
    reader.blindHeight = transition ? 194 : 0;
    for (int i = 1; i <= BUTTON_COUNT; ++i) ButtonTable[i].hoverAlpha = 125;
    reader.scrollBarAlpha = 60;
    reader.tickerStart = 300;
    reader.tickerX = 3;
}

void readerFrames(benchmark::State& state, bool transition) {
    setUpReader();
    for (auto _ : state) {
        setUpFrame(transition);
        composeReaderFrame();
        benchmark::DoNotOptimize(korvane::render::Framebuffer);
        benchmark::ClobberMemory();
    }
}

void BM_ReaderFrame(benchmark::State& state) { readerFrames(state, false); }
BENCHMARK(BM_ReaderFrame);

void BM_ReaderTransitionFrame(benchmark::State& state) { readerFrames(state, true); }
BENCHMARK(BM_ReaderTransitionFrame);

}  // namespace
