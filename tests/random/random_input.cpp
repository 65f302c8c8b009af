// korvane-random-input: the real intro and reader with the real issue on the fake platform, driven
// by seeded random input (the pointer anywhere an int reaches, the screen's edges and the pixel at
// (351, 1), the button held and released at random, wheel bursts across the ends of the 32-bit
// count, key mashing, clicks during page changes, tabs hammered), with the screens' invariants
// checked after every frame. Built with AddressSanitizer and UndefinedBehaviorSanitizer, so every
// store the engine makes outside an object, the Framebuffer included, stops the run.
//
//   korvane-random-input [--seed N] [--frames N]     one seed (default: taken from the clock)
//   korvane-random-input --seeds A-B --frames N      every seed from A to B
//
// A failing run prints its seed and frame, and the command that replays it.
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <random>
#include <string>
#include <string_view>

#include "../common/sanitizer_report.h"
#include "content/assets.h"
#include "content/content.h"
#include "core/spine.h"
#include "intro/intro.h"
#include "intro/intro_scene.h"
#include "music/music.h"
#include "platform/fake/fake_platform.h"
#include "reader/background.h"
#include "reader/reader.h"
#include "render/framebuffer.h"

using namespace korvane::content;
using namespace korvane::core;
using namespace korvane::intro;
using namespace korvane::platform;
using namespace korvane::reader;

namespace {

using Kind = InputEvent::Kind;

uint64_t currentSeed = 0;
long currentFrame = 0;
const char* currentScreen = "start-up";

void printReplay() {
    std::fprintf(stderr, "random input: seed %llu failed at frame %ld (%s); replay: korvane-random-input --seed %llu --frames %ld\n",
                 static_cast<unsigned long long>(currentSeed), currentFrame, currentScreen,
                 static_cast<unsigned long long>(currentSeed), currentFrame);
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "random input: invariant broken: %s\n", what.c_str());
    printReplay();
    std::exit(1);
}

long invariantChecks = 0;

void check(bool ok, const char* what, long value) {
    ++invariantChecks;
    if (!ok) fail(std::string(what) + " (value " + std::to_string(value) + ")");
}

size_t hashOf(const void* data, size_t bytes) {
    return std::hash<std::string_view>{}(std::string_view(static_cast<const char*>(data), bytes));
}

// The input a person (or a broken driver) might send in one frame.
class RandomInput {
public:
    explicit RandomInput(uint64_t seed) : rng_(seed) {}

    int chance(int percent) { return static_cast<int>(rng_() % 100) < percent; }
    int between(int lo, int hi) { return lo + static_cast<int>(rng_() % static_cast<uint64_t>(hi - lo + 1)); }

    int coordinate(int size) {
        switch (between(0, 9)) {
        case 0: return INT_MIN + between(0, 2);
        case 1: return INT_MAX - between(0, 2);
        case 2: return between(-3, 2);
        case 3: return size - 3 + between(0, 5);
        default: return between(0, size - 1);
        }
    }

    // A button of the panel, somewhere on it or on its edge.
    void pointAtButton(int button) {
        const ButtonRow& b = ButtonTable[button];
        fakePush({Kind::MouseMove, b.x + between(0, std::max(0, b.w)), b.y + between(0, std::max(0, b.h))});
    }

    void frameInput(bool inReader, bool transitionRunning) {
        if (chance(30)) fakePush({Kind::MouseMove, coordinate(korvane::render::SCREEN_WIDTH), coordinate(korvane::render::SCREEN_HEIGHT)});
        if (chance(3)) fakePush({Kind::MouseMove, 351, 1});
        if (inReader && chance(transitionRunning ? 40 : 15)) {
            // The exit tab ends the run: it is aimed at seldom, so that the reader runs long.
            int button = between(1, BUTTON_COUNT);
            if (button != buttonOf(ButtonKind::Exit) || chance(5)) pointAtButton(button);
        }
        // The left button leaves the intro: there it is pressed seldom, so that the intro runs long.
        const int buttonChance = inReader ? 12 : 1;
        if (chance(buttonChance) && (inReader || chance(30))) {
            buttonDown_ = !buttonDown_;
            fakePush({buttonDown_ ? Kind::ButtonDown : Kind::ButtonUp});
        }
        if (chance(inReader ? 4 : 0)) {  // a click within one frame
            fakePush({Kind::ButtonDown});
            fakePush({Kind::ButtonUp});
        }
        if (chance(5)) {
            // The count near its ends, then a burst across them.
            if (chance(50)) setWheel(1, chance(50) ? INT_MAX - between(0, 4) : INT_MIN + between(0, 4));
            int notches = between(1, 40), direction = chance(50) ? 1 : -1;
            for (int i = 0; i < notches; ++i) fakePush({Kind::Wheel, direction * between(1, 3)});
        }
        static const int KEYS[] = {VK_LEFT,  VK_RIGHT, VK_UP,  VK_DOWN, VK_PRIOR, VK_NEXT, VK_HOME,
                                    VK_END,   VK_TAB,   VK_SHIFT, VK_J,  VK_Q,     VK_X,    'A', '7'};
        int presses = chance(25) ? between(1, 4) : 0;
        for (int i = 0; i < presses; ++i) {
            int key = KEYS[between(0, static_cast<int>(std::size(KEYS)) - 1)];
            fakePush({chance(60) ? Kind::KeyDown : Kind::KeyUp, key, 0, chance(20) != 0});
        }
        // Escape ends the intro and the reader: seldom, so that both screens run long.
        if (chance(1) && chance(inReader ? 10 : 60)) {
            fakePush({Kind::KeyDown, VK_ESCAPE});
            if (chance(70)) fakePush({Kind::KeyUp, VK_ESCAPE});
        }
    }

private:
    std::mt19937_64 rng_;
    bool buttonDown_ = false;
};

void checkIntro() {
    check(intro.barY >= 45.0 - 1e-9 && intro.barY <= 215.0 + 1e-9, "the moving bar stays within its swing", static_cast<long>(intro.barY));
    check(intro.barInFront == 0 || intro.barInFront == 1, "barInFront is 0 or 1", intro.barInFront);
    check(intro.alternativeTextActive == 0 || intro.alternativeTextActive == 1, "alternativeTextActive is 0 or 1", intro.alternativeTextActive);
    check(intro.scrollOffset <= 0.0 && intro.scrollOffset >= -16.0, "the scroller's offset stays within one glyph", static_cast<long>(intro.scrollOffset));
    check(intro.scrollIndex >= 1 && intro.scrollIndex <= static_cast<int>(intro.introTexts.scroller.size()), "the scroller's index is in its text",
          intro.scrollIndex);
}

void checkReader() {
    check(reader.currentPage >= 1 && reader.currentPage <= PAGE_COUNT, "currentPage is a page", reader.currentPage);
    check(reader.displayedPage >= 1 && reader.displayedPage <= PAGE_COUNT, "displayedPage is a page", reader.displayedPage);
    check(reader.scrollLine >= 0 && reader.scrollLine <= std::max(0, lastScrollLine()), "scrollLine is a scroll position", reader.scrollLine);
    check(reader.pixelOffset >= -LINE_HEIGHT && reader.pixelOffset <= LINE_HEIGHT, "pixelOffset within a line", reader.pixelOffset);
    check(reader.transitionState >= TRANSITION_IDLE && reader.transitionState <= TRANSITION_OPENING, "transitionState", reader.transitionState);
    check(reader.blindHeight >= -BLIND_STEP && reader.blindHeight <= VIEW_HEIGHT + BLIND_STEP, "blindHeight within the viewport", reader.blindHeight);
    check(reader.transitionState != TRANSITION_IDLE || reader.displayedPage == reader.currentPage, "idle: the shown page is the chosen one",
          reader.displayedPage);
    check(reader.pointerState >= POINTER_NORMAL && reader.pointerState <= POINTER_AUTOSCROLL, "pointerState", reader.pointerState);
    check(reader.scrollBarAlpha >= 0 && reader.scrollBarAlpha <= SCROLL_BAR_ALPHA_MAX, "scrollBarAlpha", reader.scrollBarAlpha);
    check(korvane::music::currentTune >= 1 && korvane::music::currentTune <= TUNE_COUNT, "currentTune is a tune", korvane::music::currentTune);
    check(reader.soundOff == 0 || reader.soundOff == 1, "soundOff is 0 or 1", reader.soundOff);
    check(reader.clickCooldown >= 0 && reader.clickCooldown <= CLICK_COOLDOWN_FRAMES, "clickCooldown", reader.clickCooldown);
    check(reader.tickerSpeed >= -5 && reader.tickerSpeed <= 5, "tickerSpeed within five steps", reader.tickerSpeed);
    for (int i = 1; i <= BUTTON_COUNT; ++i) {
        check(ButtonTable[i].hoverAlpha >= 0 && ButtonTable[i].hoverAlpha <= HOVER_ALPHA_MAX, "a button's glow", i);
        check(ButtonTable[i].isHot == 0 || ButtonTable[i].isHot == 1, "a button's isHot", i);
    }
    // What plays follows the switch: the chosen tune, or nothing while the sound is off.
    const auto& calls = fakePlayerCalls();
    if (!calls.empty()) {
        const std::string playing = "playModule 1 " + std::to_string(TuneModules[korvane::music::currentTune].size);
        if (reader.soundOff == 1)
            check(calls.back() == "playModule stop", "sound off: the music is stopped", korvane::music::currentTune);
        else
            check(calls.back() == playing, "sound on: the chosen tune plays", korvane::music::currentTune);
    }
}

struct Totals {
    long frames = 0, introFrames = 0, readerFrames = 0, checks = 0, introExits = 0, readerExits = 0, pageChanges = 0;
    long programs = 0;
    void add(const Totals& o) {
        frames += o.frames, introFrames += o.introFrames, readerFrames += o.readerFrames, checks += o.checks;
        introExits += o.introExits, readerExits += o.readerExits, pageChanges += o.pageChanges, programs += o.programs;
    }
};

// One run of the program as it starts for a reader: start-up, the intro until it is left, the
// reader until it ends (or the frames run out). Frames are counted on from `firstFrame`.
Totals runProgramOnce(uint64_t seed, int run, long firstFrame, long frames) {
    Totals totals;
    totals.programs = 1;
    currentFrame = firstFrame;
    RandomInput input(seed * 1000003u + static_cast<uint64_t>(run));
    fakeReset();
    fakeSetClock(static_cast<double>((seed + run) % 1000));
    currentScreen = "start-up";
    if (!startUp()) fail("start-up failed");
    const size_t background = hashOf(BackgroundImage, sizeof BackgroundImage);
    auto frameDone = [&] {
        ++currentFrame;
        ++totals.frames;
        check(hashOf(BackgroundImage, sizeof BackgroundImage) == background, "the background picture is never drawn on", 0);
    };
    currentScreen = "intro";
    beginIntro();
    bool running = true;
    while (running && currentFrame < frames) {
        input.frameInput(false, false);
        running = introFrame();
        frameDone();
        checkIntro();
        ++totals.introFrames;
    }
    endIntro();
    if (!running) ++totals.introExits;
    if (currentFrame >= frames) return totals;
    currentScreen = "reader";
    handOver();
    running = true;
    while (running && currentFrame < frames) {
        const int page = reader.currentPage;
        input.frameInput(true, reader.transitionState != TRANSITION_IDLE);
        running = readerFrame();
        frameDone();
        checkReader();
        ++totals.readerFrames;
        if (reader.currentPage != page) ++totals.pageChanges;
    }
    if (!running) ++totals.readerExits;
    totals.checks = invariantChecks;
    return totals;
}

// One seed: the program run again and again, each time in a fresh process (a child forked from
// this one, so that every run starts from the state a real start-up has), until the frames are
// used up.
void runSeed(uint64_t seed, long frames, Totals& all) {
    currentSeed = seed;
    long used = 0;
    for (int run = 0; used < frames; ++run) {
        int channel[2];
        if (pipe(channel) != 0) fail("no pipe");
        std::fflush(nullptr);
        pid_t child = fork();
        if (child < 0) fail("no fork");
        if (child == 0) {
            close(channel[0]);
            Totals totals = runProgramOnce(seed, run, used, frames);
            totals.checks = invariantChecks;
            ssize_t written = write(channel[1], &totals, sizeof totals);
            _exit(written == static_cast<ssize_t>(sizeof totals) ? 0 : 3);
        }
        close(channel[1]);
        Totals totals;
        ssize_t got = read(channel[0], &totals, sizeof totals);
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || got != static_cast<ssize_t>(sizeof totals)) {
            std::fprintf(stderr, "random input: seed %llu: program run %d ended with %s %d\n",
                         static_cast<unsigned long long>(seed), run, WIFSIGNALED(status) ? "signal" : "status",
                         WIFSIGNALED(status) ? WTERMSIG(status) : WEXITSTATUS(status));
            std::exit(1);
        }
        used += totals.frames;
        all.add(totals);
    }
}

void onSanitizerReport() { printReplay(); }

int usage() {
    std::fprintf(stderr, "usage: korvane-random-input [--seed N | --seeds A-B] [--frames N]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    uint64_t first = static_cast<uint64_t>(std::time(nullptr)), last = first;
    long frames = 20000;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (i + 1 >= argc) return usage();
        std::string value = argv[++i];
        if (arg == "--seed") {
            first = last = std::strtoull(value.c_str(), nullptr, 10);
        } else if (arg == "--seeds") {
            unsigned long long a = 0, b = 0;
            if (std::sscanf(value.c_str(), "%llu-%llu", &a, &b) != 2 || b < a) return usage();
            first = a;
            last = b;
        } else if (arg == "--frames") {
            frames = std::strtol(value.c_str(), nullptr, 10);
            if (frames < 1) return usage();
        } else {
            return usage();
        }
    }
    callOnSanitizerReport(onSanitizerReport);
    Totals totals;
    for (uint64_t seed = first; seed <= last; ++seed) {
        std::fprintf(stderr, "random input: seed %llu, %ld frames\n", static_cast<unsigned long long>(seed), frames);
        runSeed(seed, frames, totals);
    }
    std::printf("random input: %llu seed(s), %ld program runs, %ld frames (%ld intro, %ld reader), %ld invariant checks "
                "held; %ld intro exits, %ld reader exits, %ld page changes\n",
                static_cast<unsigned long long>(last - first + 1), totals.programs, totals.frames, totals.introFrames,
                totals.readerFrames, totals.checks, totals.introExits, totals.readerExits, totals.pageChanges);
    return 0;
}
