// The fades of both players: every start rises from silence, every stop falls to silence, with no
// step sharper than the music's own; the SID output carries no power-on offset; the intro tune is
// as loud as the reader's first tune, which it hands over to.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <thread>

#include "platform/players.h"
#include "player_fixtures.h"

using namespace korvane::platform;

namespace {

constexpr size_t frameAt(double seconds) { return static_cast<size_t>(seconds * OUTPUT_RATE); }

// Renders into an existing buffer from a frame on, in callback-sized pieces.
template <typename Mixer>
void renderInto(Mixer& mixer, Samples& s, size_t firstFrame, size_t frames) {
    s.resize((firstFrame + frames) * OUTPUT_CHANNELS);
    for (size_t done = 0; done < frames; done += OUTPUT_FRAMES) {
        int n = static_cast<int>(std::min<size_t>(OUTPUT_FRAMES, frames - done));
        mixer.render(s.data() + (firstFrame + done) * OUTPUT_CHANNELS, n);
    }
}

struct FadeCase {
    std::string what;
    std::function<bool(ModuleMixer&, SidMixer&)> load;
    bool sid;
    int fadeInMs;
    double stopAt;  // seconds into the tune
};

// The last third of a fade, where its gain is below a quarter: the music's own steps cannot pass
// the limit there, while a cut, or a fade too short, shows as a step well above it.
size_t thirdOf(int ms) { return static_cast<size_t>(framesOf(ms)) / 3; }

TEST(Fades, EveryStartRisesAndEveryStopFallsWithoutAStep) {
    std::vector<uint8_t> modules[5], sid = issueAsset("intro.sid");
    for (int t = 1; t <= 4; ++t) modules[t] = issueAsset("tune" + std::to_string(t) + ".xm");
    std::vector<FadeCase> cases;
    for (int t = 1; t <= 4; ++t)
        for (double stopAt : {1.7, 2.9})
            cases.push_back({"tune " + std::to_string(t) + " stopped at " + std::to_string(stopAt),
                             [&, t](ModuleMixer& m, SidMixer&) {
                                 return m.load(modules[t].data(), static_cast<uint32_t>(modules[t].size()));
                             },
                             false, MODULE_FADE_IN_MS, stopAt});
    for (double stopAt : {2.3, 3.1})
        cases.push_back({"intro tune stopped at " + std::to_string(stopAt),
                         [&](ModuleMixer&, SidMixer& s) {
                             return s.load(sid.data(), static_cast<uint32_t>(sid.size()), 2);
                         },
                         true, SID_FADE_IN_MS, stopAt});
    ModuleMixer module;
    SidMixer chip;
    for (const FadeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.load(module, chip));
        OutputFade& fade = c.sid ? chip.fade() : module.fade();
        Samples s;
        size_t stop = frameAt(c.stopAt);
        auto render = [&](size_t first, size_t frames) {
            if (c.sid) renderInto(chip, s, first, frames);
            else renderInto(module, s, first, frames);
        };
        render(0, stop);
        fade.fadeOut(framesOf(c.sid ? SID_FADE_OUT_MS : MODULE_FADE_OUT_MS));
        size_t fadeFrames = static_cast<size_t>(framesOf(c.sid ? SID_FADE_OUT_MS : MODULE_FADE_OUT_MS));
        render(stop, frameAt(0.1));
        int limit = musicStepLimit(s, frameAt(0.3), stop);
        ASSERT_GT(limit, 0);

        // The start: from silence, rising.
        EXPECT_LE(largestStep(s, 0, thirdOf(c.fadeInMs)), limit) << "a click as the tune starts";
        EXPECT_GT(rms(s, frameAt(0.3) * OUTPUT_CHANNELS), 300.0) << "full sound after the fade in";
        // The stop: the fade runs its length from the stop on, then silence.
        EXPECT_GT(rms(s, stop * OUTPUT_CHANNELS, fadeFrames / 3 * OUTPUT_CHANNELS), 0.1 * rms(s, frameAt(0.3) * OUTPUT_CHANNELS, (stop - frameAt(0.3)) * OUTPUT_CHANNELS))
            << "the sound falls only along the fade, not at once";
        EXPECT_LE(largestStep(s, stop + fadeFrames - fadeFrames / 3, stop + fadeFrames + 1), limit) << "a click as the tune stops";
        EXPECT_TRUE(fade.silent());
        EXPECT_EQ(rms(s, (stop + fadeFrames) * OUTPUT_CHANNELS), 0.0) << "silence after the fade";
    }
}

// A stop that comes while the tune still fades in falls from the gain reached.
TEST(Fades, AStopDuringTheFadeInFallsFromWhereItIs) {
    std::vector<uint8_t> sid = issueAsset("intro.sid");
    SidMixer chip;
    ASSERT_TRUE(chip.load(sid.data(), static_cast<uint32_t>(sid.size()), 2));
    Samples s;
    renderInto(chip, s, 0, frameAt(0.2));
    int limit = musicStepLimit(s, frameAt(0.1), frameAt(0.2));
    ASSERT_TRUE(chip.load(sid.data(), static_cast<uint32_t>(sid.size()), 2));
    Samples early;
    renderInto(chip, early, 0, static_cast<size_t>(OUTPUT_FRAMES));  // well inside the fade in
    chip.fade().fadeOut(framesOf(SID_FADE_OUT_MS));
    renderInto(chip, early, OUTPUT_FRAMES, frameAt(0.05));
    EXPECT_LE(largestStep(early, 0, early.size() / OUTPUT_CHANNELS), limit);
    EXPECT_TRUE(chip.fade().silent());
    EXPECT_EQ(rms(early, static_cast<size_t>(OUTPUT_FRAMES + framesOf(SID_FADE_OUT_MS)) * OUTPUT_CHANNELS), 0.0);
}

// The emulated chip's output jumps to about a quarter of full scale at power-on and drifts back
// over a second; the DC blocker and the fade in keep that from the speaker. The intro tune's first
// note comes about 40 ms in: until then the output is all offset, if any. Over two seconds of
// music the mean stays a small part of the level (an offset that lasts would be most of it).
TEST(Fades, TheSidOutputStartsWithoutAThump) {
    std::vector<uint8_t> sid = issueAsset("intro.sid");
    SidMixer chip;
    ASSERT_TRUE(chip.load(sid.data(), static_cast<uint32_t>(sid.size()), 2));
    Samples s = renderSeconds(chip, 2.0);
    double worst = 0.0;
    for (size_t window = 0; window < 4; ++window) {  // 10 ms each
        double sum = 0.0;
        size_t first = window * frameAt(0.01);
        for (size_t f = first; f < first + frameAt(0.01); ++f) sum += s[f * OUTPUT_CHANNELS];
        worst = std::max(worst, std::abs(sum / static_cast<double>(frameAt(0.01))));
    }
    EXPECT_LT(worst / 32768.0, 0.01) << "an offset of " << worst / 32768.0 << " of full scale";
    double mean = 0.0;
    for (size_t f = 0; f < s.size() / OUTPUT_CHANNELS; ++f) mean += s[f * OUTPUT_CHANNELS];
    double level = 0.0;
    for (size_t f = 0; f < s.size() / OUTPUT_CHANNELS; ++f) level += double(s[f * OUTPUT_CHANNELS]) * s[f * OUTPUT_CHANNELS];
    const double frames = static_cast<double>(s.size() / OUTPUT_CHANNELS);
    EXPECT_LT(std::abs(mean / frames), 0.05 * std::sqrt(level / frames));
}

// The hand-over: the intro tune, as the program plays it (the SID output gain included), is as
// loud as the reader's first tune over its whole pass (integrated loudness within 1 LU), peaks
// below -1 dBFS, and the first tune's opening bars (its first pattern) enter without a jump.
TEST(Fades, TheFirstTuneIsAsLoudAsTheIntroTunePlayed) {
    std::vector<uint8_t> sid = issueAsset("intro.sid"), tune1 = issueAsset("tune1.xm");
    SidMixer chip;
    ASSERT_TRUE(chip.load(sid.data(), static_cast<uint32_t>(sid.size()), 2));
    const Samples intro = renderSeconds(chip, 80.0);
    ModuleMixer module;
    ASSERT_TRUE(module.load(tune1.data(), static_cast<uint32_t>(tune1.size())));
    Samples pass;
    size_t openingFrames = 0;
    bool moved = false;
    while (pass.size() < frameAt(330.0) * OUTPUT_CHANNELS) {
        renderInto(module, pass, pass.size() / OUTPUT_CHANNELS, OUTPUT_FRAMES);
        if (module.orderPosition() != 0 && !openingFrames) openingFrames = pass.size() / OUTPUT_CHANNELS;
        moved |= module.orderPosition() != 0;
        if (moved && module.orderPosition() == 0) break;  // back at the start: one pass
    }
    ASSERT_GT(openingFrames, 0u);
    const Samples opening(pass.begin(), pass.begin() + static_cast<std::ptrdiff_t>(openingFrames * OUTPUT_CHANNELS));
    const double introLufs = integratedLoudness(intro), tuneLufs = integratedLoudness(pass),
                 openingLufs = integratedLoudness(opening);
    std::printf("intro tune %.2f LUFS (peak %.2f dBFS), tune 1 %.2f LUFS over %.1f s (peak %.2f dBFS), "
                "its first pattern %.2f LUFS; SID_OUTPUT_GAIN %.3f would match the two\n",
                introLufs, decibels(peakOf(intro) / 32768.0), tuneLufs,
                static_cast<double>(pass.size() / OUTPUT_CHANNELS) / OUTPUT_RATE, decibels(peakOf(pass) / 32768.0),
                openingLufs, SID_OUTPUT_GAIN * std::pow(10.0, (tuneLufs - introLufs) / 20.0));
    EXPECT_LE(std::abs(introLufs - tuneLufs), 1.0);
    EXPECT_LT(decibels(peakOf(intro) / 32768.0), -1.0);
    EXPECT_LE(std::abs(openingLufs - introLufs), 2.0);
}

// --- Through SDL's disk driver: what the players hand to the device -----------------------------

std::atomic<int> callbacks{0};
void countCallback() { ++callbacks; }

bool waitForCallbacks(int count) {
    for (int waited = 0; callbacks.load() < count; waited += 2) {
        if (waited > 3000) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

class FadesOnTheDevice : public ::testing::Test {
protected:
    void SetUp() override {
        path_ = ::testing::TempDir() + "korvane-fades-" + std::to_string(getpid()) + ".raw";
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
        callbacks = 0;
        setCallbackObserver(countCallback);
    }
    void TearDown() override {
        stopPlayersFading();
        setCallbackObserver(nullptr);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::remove(path_.c_str());
    }
    // What the last output opened wrote, as samples.
    Samples written() const {
        std::ifstream file(path_, std::ios::binary);
        std::vector<char> bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        Samples s(bytes.size() / sizeof(int16_t));
        std::memcpy(s.data(), bytes.data(), s.size() * sizeof(int16_t));
        return s;
    }
    std::string path_;
};

// Where the sound of an output begins and ends: its first and last frame that is not silent.
std::pair<size_t, size_t> soundingSpan(const Samples& s) {
    size_t frames = s.size() / OUTPUT_CHANNELS, first = frames, last = 0;
    for (size_t f = 0; f < frames; ++f)
        if (s[f * OUTPUT_CHANNELS] != 0 || s[f * OUTPUT_CHANNELS + 1] != 0) {
            first = std::min(first, f);
            last = f;
        }
    return {first, last};
}

// A stop returns once the fade has reached the device: the output ends in silence after it, and
// a start (the SID output's after its paused wait) rises from silence.
TEST_F(FadesOnTheDevice, EachPlayersOutputRisesFromAndFallsToSilence) {
    std::vector<uint8_t> tune = issueAsset("tune2.xm"), sid = issueAsset("intro.sid");
    for (bool chip : {false, true}) {
        SCOPED_TRACE(chip ? "SID player" : "module player");
        callbacks = 0;
        if (chip) {
            startSidTune(sid.data(), static_cast<uint32_t>(sid.size()), 2);
            std::this_thread::sleep_for(std::chrono::milliseconds(60));  // paused: the device writes silence
            resumeSidTune();
        } else {
            ASSERT_NE(playModule(tune.data(), static_cast<uint32_t>(tune.size()), 1), 0);
        }
        if (chip) {  // the tune sounds once its emulation is set up
            for (int waited = 0; !sidTuneSounding() && waited < 5000; waited += 2)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ASSERT_TRUE(sidTuneSounding());
        }
        ASSERT_TRUE(waitForCallbacks(callbacks.load() + 30));
        if (chip) stopSidTune();
        else playModule(nullptr, 0, 0);
        Samples s = written();
        auto [first, last] = soundingSpan(s);
        ASSERT_LT(first + static_cast<size_t>(OUTPUT_FRAMES) * 10, last) << "the output sounded";
        int limit = musicStepLimit(s, first + frameAt(0.2), last - frameAt(0.05));
        int fadeIn = chip ? SID_FADE_IN_MS : MODULE_FADE_IN_MS, fadeOut = chip ? SID_FADE_OUT_MS : MODULE_FADE_OUT_MS;
        EXPECT_LE(largestStep(s, first, first + thirdOf(fadeIn)), limit) << "a click at the start";
        EXPECT_LE(largestStep(s, last - thirdOf(fadeOut), last + 2), limit) << "a click at the stop";
        // The output closes within a few buffers of the fade's end: the stop waited for the fade,
        // not for much more.
        EXPECT_LT(s.size() / OUTPUT_CHANNELS - last, static_cast<size_t>(OUTPUT_FRAMES) * 6);
    }
}

// A start does not wait for the emulation's tables (half a second on the first chip of a
// process): the output opens and runs at once, silent, and the tune sounds from its beginning,
// with its fade in, once it is set up. A stop meanwhile does not wait for the set-up either.
TEST_F(FadesOnTheDevice, TheSidTuneStartsAtOnceAndSoundsFromItsBeginningWhenReady) {
    std::vector<uint8_t> sid = issueAsset("intro.sid");
    using Clock = std::chrono::steady_clock;
    auto before = Clock::now();
    startSidTune(sid.data(), static_cast<uint32_t>(sid.size()), 2);
    resumeSidTune();
    stopSidTune();
    startSidTune(sid.data(), static_cast<uint32_t>(sid.size()), 2);
    resumeSidTune();
    double ms = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    EXPECT_TRUE(sidOutputOpen());
    for (int waited = 0; !sidTuneSounding() && waited < 5000; waited += 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_TRUE(sidTuneSounding());
    // Starts that waited for the set-up would return just before the tune sounds; these return
    // long before, however busy the machine (a busy one stretches both). Once a process has its
    // tables, the set-up is quick and the starts are only held to a fixed budget.
    double soundingMs = std::chrono::duration<double, std::milli>(Clock::now() - before).count();
    EXPECT_LT(ms, std::max(150.0, soundingMs / 2)) << "two starts and a stop waited for the emulation (" << ms << " of " << soundingMs
                                  << " ms to the first sound)";
    ASSERT_TRUE(waitForCallbacks(callbacks.load() + 20));
    stopSidTune();

    SidMixer direct;
    ASSERT_TRUE(direct.load(sid.data(), static_cast<uint32_t>(sid.size()), 2));
    Samples expected = renderSeconds(direct, 0.3);
    Samples s = written();
    size_t first = soundingSpan(s).first, expectedFirst = soundingSpan(expected).first;
    ASSERT_LT(first * OUTPUT_CHANNELS + frameAt(0.3) * OUTPUT_CHANNELS, s.size() + expectedFirst * OUTPUT_CHANNELS);
    Samples played(s.begin() + static_cast<long>(first * OUTPUT_CHANNELS),
                   s.begin() + static_cast<long>((first + frameAt(0.3) - expectedFirst) * OUTPUT_CHANNELS));
    Samples fromTheStart(expected.begin() + static_cast<long>(expectedFirst * OUTPUT_CHANNELS), expected.end());
    EXPECT_TRUE(played == fromTheStart) << "the output does not begin with the tune's first 0.3 s";
}

// The program's end stops both players, each after its fade, and returns once no output is open.
TEST_F(FadesOnTheDevice, StoppingEverythingClosesEveryOutput) {
    std::vector<uint8_t> tune = issueAsset("tune3.xm");
    ASSERT_NE(playModule(tune.data(), static_cast<uint32_t>(tune.size()), 1), 0);
    ASSERT_TRUE(waitForCallbacks(10));
    stopPlayersFading();
    EXPECT_FALSE(moduleOutputOpen());
    EXPECT_FALSE(sidOutputOpen());
    Samples s = written();
    auto [first, last] = soundingSpan(s);
    ASSERT_LT(first, last);
    EXPECT_LE(largestStep(s, last - thirdOf(MODULE_FADE_OUT_MS), last + 2), musicStepLimit(s, first, last));
    stopPlayersFading();  // nothing open: returns at once
}

}  // namespace
