// The reader's music on the fake platform: which player calls starting and stopping a tune make,
// and the hand-over from the intro's SID tune to the first module.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/assets.h"
#include "content/content.h"
#include "core/spine.h"
#include "intro/intro.h"
#include "music/music.h"
#include "platform/fake/fake_platform.h"

using namespace korvane::content;
using namespace korvane::music;
using namespace korvane::platform;

namespace {

using Calls = std::vector<std::string>;

// Four stand-in module images of distinct sizes, so each call names its tune.
class Music : public ::testing::Test {
protected:
    void SetUp() override {
        fakeReset();
        currentTune = 1;
        for (int t = 1; t <= TUNE_COUNT; ++t) {
            saved_[t] = TuneTable[t];
            TuneTable[t].module = images_[t];
            TuneTable[t].size = 1000 + t;
        }
    }
    void TearDown() override {
        for (int t = 1; t <= TUNE_COUNT; ++t) TuneTable[t] = saved_[t];
    }
    static std::string play(int tune) { return "playModule 1 " + std::to_string(1000 + tune); }

private:
    uint8_t images_[TUNE_COUNT + 1][4] = {};
    TuneEntry saved_[TUNE_COUNT + 1];
};

TEST_F(Music, StartingATuneStopsWhatPlaysThenPlaysItFromItsImage) {
    for (int tune = 1; tune <= TUNE_COUNT; ++tune) {
        fakeClearPlayerCalls();
        startTune(tune);
        EXPECT_EQ(fakePlayerCalls(), (Calls{"playModule stop", play(tune)})) << "tune " << tune;
    }
}

TEST_F(Music, AnyOtherNumberOnlyStops) {
    for (int tune : {0, 5, -1, 1000}) {
        fakeClearPlayerCalls();
        startTune(tune);
        EXPECT_EQ(fakePlayerCalls(), Calls{"playModule stop"}) << "tune " << tune;
    }
}

TEST_F(Music, StoppingOnlyStops) {
    startTune(2);
    fakeClearPlayerCalls();
    stopTune();
    EXPECT_EQ(fakePlayerCalls(), Calls{"playModule stop"});
}

// The sound switch off and on, then another tune: every start begins with a stop, so two modules
// never play at once.
TEST_F(Music, SwitchingOffAndOnRestartsTheTune) {
    startTune(currentTune);
    stopTune();
    startTune(currentTune);
    startTune(3);
    EXPECT_EQ(fakePlayerCalls(), (Calls{"playModule stop", play(1), "playModule stop", "playModule stop", play(1),
                                        "playModule stop", play(3)}));
}

// The intro's SID tune plays song 3 (selector 2) from start to end of the intro; then, 50 ms
// later, tune 1.
TEST_F(Music, TheHandOverStopsTheSidTuneBeforeTuneOneStarts) {
    fakeSchedule(3, {InputEvent::Kind::KeyDown, VK_ESCAPE});
    korvane::core::runIntro();
    int pausedBefore = fakePausedMilliseconds();
    EXPECT_EQ(fakePlayerCalls(),
              (Calls{"startSidTune " + std::to_string(IntroSidTune.size) + " 2", "resumeSidTune", "stopSidTune"}));
    korvane::core::handOver();
    EXPECT_EQ(fakePausedMilliseconds() - pausedBefore, 50);
    EXPECT_EQ(fakePlayerCalls(), (Calls{"startSidTune " + std::to_string(IntroSidTune.size) + " 2", "resumeSidTune",
                                        "stopSidTune", "playModule stop", play(1)}));
}

}  // namespace
