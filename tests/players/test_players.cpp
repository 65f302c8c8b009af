// The real players: the mixing the audio callbacks do, rendered into memory, and the players' own
// operations playing through SDL's dummy audio driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "platform/players.h"
#include "player_fixtures.h"

using namespace korvane::platform;

namespace {

using Clock = std::chrono::steady_clock;

// --- The audio thread, as the tests see it ---------------------------------------------------------

std::atomic<int> callbacks{0};
// Written by the test and read on the audio thread, hence atomic. At 0 a callback runs at its
// normal speed.
std::atomic<int> callbackDelayMs{0};
// Steady-clock ticks as a plain number, so the value fits an atomic and compares directly with a
// tick count the test takes after a stop.
std::atomic<Clock::rep> lastCallbackEnd{0};

// The count goes up last: a test that sees the new count knows that this callback's sleep is over
// and its end time stored. The delay is read afresh in each callback, so a change takes effect
// from the next one.
void observeCallback() {
    int delay = callbackDelayMs.load();
    if (delay > 0) std::this_thread::sleep_for(std::chrono::milliseconds(delay));
    lastCallbackEnd.store(Clock::now().time_since_epoch().count());
    ++callbacks;
}

// The count is a total since SetUp's reset, not a number still to come. To wait for more, pass the
// present count plus the number wanted. Returns false at the timeout, so an output that never runs
// fails the test and does not hang it.
bool waitForCallbacks(int count, int timeoutMs = 3000) {
    auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (callbacks.load() < count) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The counters are globals shared by the tests, so each test starts them at zero before the
// observer is set.
class Players : public ::testing::Test {
protected:
    void SetUp() override {
        callbacks = 0;
        callbackDelayMs = 0;
        setCallbackObserver(observeCallback);
    }
    // An ASSERT leaves the test body early, perhaps with an output still open, so both players are
    // stopped here whatever the test did. The observer goes last, once no output should be calling
    // it. Null data with source 0 is the module player's stop.
    void TearDown() override {
        playModule(nullptr, 0, 0);
        stopSidTune();
        setCallbackObserver(nullptr);
    }
};

// --- The XM player ---------------------------------------------------------------------------------

TEST(ModuleMixer, EachOfTheIssuesModulesLoadsAndSounds) {
    // One mixer takes all four modules in turn, so each load must also replace the module before
    // it.
    ModuleMixer mixer;
    for (int tune = 1; tune <= 4; ++tune) {
        SCOPED_TRACE("tune " + std::to_string(tune));
        std::vector<uint8_t> image = issueAsset("tune" + std::to_string(tune) + ".xm");
        ASSERT_FALSE(image.empty());
        ASSERT_TRUE(mixer.load(image.data(), static_cast<uint32_t>(image.size())));
        Samples s = renderSeconds(mixer, 10.0);
        // In 16-bit sample units: 500 is about 1.5 % of full scale. The windows below use a tenth
        // of that, which leaves room for quiet passages.
        EXPECT_GT(rms(s), 500.0);
        // Sound in every stretch of two seconds, not only at the start.
        for (size_t window = 0; window < 5; ++window)
            EXPECT_GT(rms(s, window * 2 * OUTPUT_RATE * OUTPUT_CHANNELS, 2 * OUTPUT_RATE * OUTPUT_CHANNELS), 50.0)
                << "seconds " << window * 2 << " to " << window * 2 + 2;
    }
}

TEST(ModuleMixer, GoesOnAtTheRestartPositionAfterTheLastOrder) {
    std::vector<uint8_t> image = issueAsset("tune1.xm");
    ModuleMixer mixer;
    ASSERT_TRUE(mixer.load(image.data(), static_cast<uint32_t>(image.size())));
    ASSERT_GT(mixer.durationMs(), 0);
    // The extra second carries the rendering past the last order. With a duration of 0 it would be
    // the only second rendered, hence the check before.
    Samples first = renderSeconds(mixer, mixer.durationMs() / 1000.0 + 1.0);
    EXPECT_GE(mixer.loopCount(), 1) << "the song has been played through once";
    // No load in between: these three seconds follow straight on from the first rendering, so they
    // lie after the wrap.
    Samples after = renderSeconds(mixer, 3.0);
    EXPECT_GT(rms(after), 500.0) << "no end of song: it plays on";
}

TEST(ModuleMixer, StartsFromTheBeginningEveryTime) {
    std::vector<uint8_t> image = issueAsset("tune2.xm");
    ModuleMixer mixer;
    ASSERT_TRUE(mixer.load(image.data(), static_cast<uint32_t>(image.size())));
    Samples once = renderSeconds(mixer, 2.0);
    // The mixer stands two seconds into the tune here. Any position or fade level left from the
    // first run would make the sample-by-sample comparison fail.
    ASSERT_TRUE(mixer.load(image.data(), static_cast<uint32_t>(image.size())));
    EXPECT_EQ(renderSeconds(mixer, 2.0), once);
}

TEST_F(Players, AModulePlaysUntilItIsStopped) {
    std::vector<uint8_t> image = issueAsset("tune3.xm");
    ASSERT_NE(playModule(image.data(), static_cast<uint32_t>(image.size()), 1), 0);
    EXPECT_TRUE(moduleOutputOpen());
    EXPECT_TRUE(waitForCallbacks(5));
    playModule(nullptr, 0, 0);
    EXPECT_FALSE(moduleOutputOpen());
}

TEST_F(Players, ImagesThatAreNoModuleAreRefused) {
    std::vector<uint8_t> image = issueAsset("tune1.xm");
    std::vector<uint8_t> garbage(4096, 0x5A);
    // In an XM file the first 60 bytes hold the identification text, the names and the version, so
    // this image looks right to a check of the signature alone.
    std::vector<uint8_t> headerOnly(image.begin(), image.begin() + 60);
    struct Case {
        const char* what;
        const uint8_t* data;
        uint32_t size;
        int source;
    } cases[] = {
        {"garbage", garbage.data(), static_cast<uint32_t>(garbage.size()), 1},
        {"a header without the rest", headerOnly.data(), static_cast<uint32_t>(headerOnly.size()), 1},
        {"no image", nullptr, 1000, 1},
        {"size 0", image.data(), 0, 1},
        {"another source", image.data(), static_cast<uint32_t>(image.size()), 2},
    };
    for (const Case& c : cases) {
        // A good module plays before each case, so the check after the refusal shows that the
        // refused call stopped it, not merely that nothing was opened.
        ASSERT_NE(playModule(image.data(), static_cast<uint32_t>(image.size()), 1), 0);
        EXPECT_EQ(playModule(c.data, c.size, c.source), 0) << c.what;
        EXPECT_FALSE(moduleOutputOpen()) << c.what << ": the module that played is stopped too";
    }
}

// Closing the output waits for a callback that is still mixing; none runs after the stop.
TEST_F(Players, StoppingAModuleWaitsForTheCallback) {
    std::vector<uint8_t> image = issueAsset("tune1.xm");
    std::vector<uint8_t> other = issueAsset("tune4.xm");
    ASSERT_NE(playModule(image.data(), static_cast<uint32_t>(image.size()), 1), 0);
    ASSERT_TRUE(waitForCallbacks(2));
    callbackDelayMs = 60;  // a callback now takes far longer than one buffer
    int seen = callbacks.load();
    // After one more count, every later callback starts with the delay already set and so is a
    // slow one.
    ASSERT_TRUE(waitForCallbacks(seen + 1));
    // A new module first stops the old one; then the stop alone.
    ASSERT_NE(playModule(other.data(), static_cast<uint32_t>(other.size()), 1), 0);
    ASSERT_TRUE(waitForCallbacks(callbacks.load() + 1));
    // With 20 ms of the 60 gone, a callback caught in its sleep has about 40 ms left when the stop
    // is called.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // into the middle of a slow callback
    playModule(nullptr, 0, 0);
    // Taken after the stop has returned. A callback that outlived the stop would store a later end
    // time than this.
    auto stopped = Clock::now().time_since_epoch().count();
    int atStop = callbacks.load();
    EXPECT_LE(lastCallbackEnd.load(), stopped);
    // Over three times the delay, long enough for a callback left running to finish and raise the
    // count.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(callbacks.load(), atStop) << "a callback ran after the stop had returned";
}

// --- The PSID player -------------------------------------------------------------------------------

TEST(SidMixer, TheIntroTunesSongThreeSoundsTheSameEveryTime) {
    std::vector<uint8_t> image = issueAsset("intro.sid");
    ASSERT_FALSE(image.empty());
    SidMixer mixer;
    // The selector counts from 0, so 2 is song three.
    ASSERT_TRUE(mixer.load(image.data(), static_cast<uint32_t>(image.size()), 2)) << mixer.error();
    Samples once = renderSeconds(mixer, 8.0);
    EXPECT_GT(rms(once), 500.0);
    for (size_t window = 0; window < 4; ++window)
        EXPECT_GT(rms(once, window * 2 * OUTPUT_RATE * OUTPUT_CHANNELS, 2 * OUTPUT_RATE * OUTPUT_CHANNELS), 50.0)
            << "seconds " << window * 2 << " to " << window * 2 + 2;
    ASSERT_TRUE(mixer.load(image.data(), static_cast<uint32_t>(image.size()), 2));
    EXPECT_EQ(renderSeconds(mixer, 8.0), once);
}

// The play routine runs 50 times per second of sound (PAL vertical blank), and the selector is what
// the init routine gets: 2 starts the tune two steps above 0.
TEST(SidMixer, CallsPlayFiftyTimesASecondWithTheSelectorInA) {
    std::vector<uint8_t> tune = risingSawTune();
    SidMixer mixer;
    ASSERT_TRUE(mixer.load(tune.data(), static_cast<uint32_t>(tune.size()), 0)) << mixer.error();
    Samples song1 = renderSeconds(mixer, 2.5);
    ASSERT_TRUE(mixer.load(tune.data(), static_cast<uint32_t>(tune.size()), 2));
    Samples song3 = renderSeconds(mixer, 2.5);
    ASSERT_GT(rms(song1), 500.0);
    // One step of the frequency high byte is 985248 / 16777216 * 256 = 15.03 Hz.
    double perSecond = frequencyAt(song1, 1.8, 0.4) - frequencyAt(song1, 0.8, 0.4);
    // The two measurements are one second apart, so their difference is the number of calls in a
    // second times one step: 50 * 15.03 = 751.5 Hz. The tolerance ends at 791.5 Hz, well short of
    // what 60 calls would give.
    EXPECT_NEAR(perSecond, 50 * 15.03, 40.0) << "60 calls a second would rise about 902 Hz";
    // Both songs are measured at the same moment, so the rise since the start cancels and only the
    // selector's offset is left, about 30 Hz. One step (15 Hz) or three (45 Hz) would fall outside
    // the tolerance.
    EXPECT_NEAR(frequencyAt(song3, 0.8, 0.4) - frequencyAt(song1, 0.8, 0.4), 2 * 15.03, 10.0);
}

// The emulation the player plays renders the intro tune within 8 % of one core (7 % on an idle
// core); the bound has room for a loaded machine.
TEST(SidMixer, TheIntroTuneTakesLittleOfACore) {
    // The least of three runs, each on a fresh chip: a loaded machine only ever adds to a run's
    // processor time (a busy sibling core, cache misses), so the least is the tune's own cost.
    std::vector<uint8_t> image = issueAsset("intro.sid");
    double least = 1e9;
    for (int run = 0; run < 3; ++run) {
        SidMixer mixer;
        ASSERT_TRUE(mixer.load(image.data(), static_cast<uint32_t>(image.size()), 2));
        timespec before{}, after{};
        // Loading is done by now, so only the rendering is timed. This clock counts the calling
        // thread alone, which is enough because the mixer is called directly, with no audio
        // device.
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        Samples s = renderSeconds(mixer, 10.0);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        // The nanosecond part may be negative and still comes out right: from 1.9 s to 3.1 s it is
        // 2 - 0.8 = 1.2 s.
        double seconds = static_cast<double>(after.tv_sec - before.tv_sec) + (after.tv_nsec - before.tv_nsec) * 1e-9;
        std::printf("10 s of the intro tune took %.0f ms of CPU: %.1f %% of a core\n", seconds * 1e3, seconds * 10.0);
        least = std::min(least, seconds);
        EXPECT_GT(rms(s), 500.0);
    }
    // Seconds of CPU for 10 s of sound, times 10, is a percentage of a core: 0.7 s is 7 %. The
    // bound of 12 % allows 1.2 s.
    EXPECT_LT(least * 10.0, 8.0 * 1.5);
}

TEST_F(Players, TheSidTuneWaitsPausedUntilResumedAndStopsSynchronously) {
    std::vector<uint8_t> tune = risingSawTune();
    startSidTune(tune.data(), static_cast<uint32_t>(tune.size()), 2);
    ASSERT_TRUE(sidOutputOpen());
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    // The count is still SetUp's zero, so a single callback since the start would show.
    EXPECT_EQ(callbacks.load(), 0) << "nothing is rendered while paused";
    resumeSidTune();
    EXPECT_TRUE(waitForCallbacks(4));
    // The same slow-callback check as for the module player: the stop must wait for the callback
    // it interrupts.
    callbackDelayMs = 60;
    ASSERT_TRUE(waitForCallbacks(callbacks.load() + 1));
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    stopSidTune();
    auto stopped = Clock::now().time_since_epoch().count();
    int atStop = callbacks.load();
    EXPECT_FALSE(sidOutputOpen());
    EXPECT_LE(lastCallbackEnd.load(), stopped);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(callbacks.load(), atStop);
    resumeSidTune();  // nothing open: does nothing
    stopSidTune();
    EXPECT_EQ(callbacks.load(), atStop);
}

TEST_F(Players, AnImageThatIsNoPsidOpensNoOutput) {
    std::vector<uint8_t> garbage(2000, 0x33);
    startSidTune(garbage.data(), static_cast<uint32_t>(garbage.size()), 2);
    // The start returns nothing, so a refused image shows only in the output staying closed.
    EXPECT_FALSE(sidOutputOpen());
}

// --- No audio output -------------------------------------------------------------------------------

std::vector<std::string> reports;
// Keeps a copy of the text, so the checks do not depend on the caller's buffer.
void recordReport(const char* text) { reports.emplace_back(text); }

// The disk driver with a file that cannot be created: SDL's audio starts, no output opens.
class NoAudioOutput : public Players {
protected:
    void SetUp() override {
        Players::SetUp();
        reports.clear();
        setSidFailureReporter(recordReport);
        // SDL chooses its driver when audio is initialised, so audio must be shut down first for
        // the variables below to count.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", "/nonexistent-folder/korvane.raw", 1);
    }
    // The players are stopped while SDL's audio is still up, then the subsystem is closed so that
    // the next test starts on the dummy driver again.
    void TearDown() override {
        Players::TearDown();
        setSidFailureReporter(nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
};

TEST_F(NoAudioOutput, AModuleReportsZeroAndNothingSounds) {
    std::vector<uint8_t> image = issueAsset("tune1.xm");
    EXPECT_EQ(playModule(image.data(), static_cast<uint32_t>(image.size()), 1), 0);
    EXPECT_FALSE(moduleOutputOpen());
    // The reporter is set, so an empty list shows that the module player does not call it.
    EXPECT_TRUE(reports.empty()) << "the reader's music fails silently";
}

TEST_F(NoAudioOutput, TheSidPlayerReportsSdlsErrorTextOnce) {
    std::vector<uint8_t> tune = risingSawTune();
    startSidTune(tune.data(), static_cast<uint32_t>(tune.size()), 2);
    EXPECT_FALSE(sidOutputOpen());
    ASSERT_EQ(reports.size(), 1u);
    // The file name can only have come from the driver's own error, so finding it shows that SDL's
    // text is passed on.
    EXPECT_NE(reports[0].find("korvane.raw"), std::string::npos) << reports[0];
    // Resuming and stopping after the failed start must neither render anything nor report the
    // failure a second time.
    resumeSidTune();
    stopSidTune();
    EXPECT_EQ(callbacks.load(), 0);
    EXPECT_EQ(reports.size(), 1u);
}

TEST_F(NoAudioOutput, NoAudioDriverAtAllIsReportedToo) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Replaces the disk driver that SetUp chose: here SDL's audio cannot start at all, while in
    // the tests above only the opening of the output fails.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    std::vector<uint8_t> tune = risingSawTune();
    startSidTune(tune.data(), static_cast<uint32_t>(tune.size()), 2);
    EXPECT_FALSE(sidOutputOpen());
    ASSERT_EQ(reports.size(), 1u);
    // No file is involved this time, so the test asks only for some text, not for particular
    // words.
    EXPECT_FALSE(reports[0].empty());
    std::vector<uint8_t> image = issueAsset("tune1.xm");
    EXPECT_EQ(playModule(image.data(), static_cast<uint32_t>(image.size()), 1), 0);
}

}  // namespace
