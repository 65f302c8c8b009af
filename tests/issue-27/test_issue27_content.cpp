// Issue 27's own content, the facts its editors fixed: the intro tune's header and form, the
// modules' names. These tests run only when the program is built from issue 27's folder (the
// number in its issue.txt) and are skipped, saying so, for any other issue; every other issue
// test checks rules that hold for every issue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "content/issue_data.h"
#include "issue_sid.h"

using namespace korvane::content;

#define SKIP_UNLESS_ISSUE_27()                                                                     \
    if (IssueNumber != 27)                                                                         \
    GTEST_SKIP() << "the issue folder holds issue " << IssueNumber << ", not 27: issue 27's content " \
                    "checks do not apply"

namespace {

using namespace sidtest;

TEST(Issue27Content, IntroTuneHeader) {
    SKIP_UNLESS_ISSUE_27();
    const std::vector<uint8_t> d = readTune();
    ASSERT_EQ(d.size(), 6190u) << SID_PATH;
    EXPECT_EQ(be16(d, 0x0E), 4u);  // songs
    EXPECT_EQ(be16(d, 0x10), 3u);  // start song
    EXPECT_EQ(text32(d, 0x16), "Korvane Intro");
    EXPECT_EQ(text32(d, 0x36), "Kestrel");
    EXPECT_EQ(text32(d, 0x56), "2026 Korvane Crew");
    EXPECT_EQ(d[0x7C] | d[0x7D] << 8, 0x0E50);  // load address
    EXPECT_EQ(be16(d, 0x0A), 0x0FB8u);           // init
    EXPECT_EQ(be16(d, 0x0C), 0x0FC5u);           // play
}

TEST(Issue27Content, IntroSong3LoopsBackToItsFirstTheme) {
    SKIP_UNLESS_ISSUE_27();
    // 16 rows of 6 frames a bar; a PAL frame is 19656 cycles of 985248 Hz
    // (50.12 per second). A 4-bar intro, then a 36-bar form that starts again
    // with the first theme.
    const double frame = 19656.0 / 985248.0;
    const double themeStart = 4 * 96 * frame, loopLength = 36 * 96 * frame, bar = 96 * frame;
    const std::vector<uint8_t> d = readTune();
    const std::vector<short> s = render(d, 3, themeStart + loopLength + 10.5);
    const std::vector<double> first = noteGram(s, themeStart, 10.0);
    const std::vector<double> again = noteGram(s, themeStart + loopLength, 10.0);
    ASSERT_EQ(first.size(), 125u * 48);
    ASSERT_EQ(again.size(), first.size());
    const double loop = correlation(first, again);
    EXPECT_GT(loop, 0.65);
    // the match is the loop, not the steady beat: the second theme over the
    // same bass and drums, and the first theme a bar late, match far worse
    EXPECT_LT(correlation(first, noteGram(s, themeStart + 8 * bar, 10.0)), loop - 0.3);
    EXPECT_LT(correlation(first, noteGram(s, themeStart + loopLength + bar, 10.0)), loop - 0.3);
}

TEST(Issue27Content, IntroSong1IsMoreThanItsJingle) {
    SKIP_UNLESS_ISSUE_27();
    // 16 rows of 5 frames a bar: the jingle (8 bars), the answer in A minor (8), the jingle
    // again with its own ending (8), then from the start.
    const double bar = 80 * 19656.0 / 985248.0, loopLength = 24 * bar;
    const std::vector<uint8_t> d = readTune();
    const std::vector<short> s = render(d, 1, loopLength + 8 * bar + 0.5);
    const std::vector<double> jingle = noteGram(s, 0.2, 6 * bar);
    const double loop = correlation(jingle, noteGram(s, loopLength + 0.2, 6 * bar));
    EXPECT_GT(loop, 0.65);
    // the middle is other music; the jingle's return keeps its first six bars (its last two
    // differ in the melody only)
    EXPECT_LT(correlation(jingle, noteGram(s, 8 * bar + 0.2, 6 * bar)), loop - 0.3);
    EXPECT_GT(correlation(jingle, noteGram(s, 16 * bar + 0.2, 6 * bar)), loop - 0.15);
}

// The driver holds a voice's envelope before its next note instead of silencing it, so the output
// does not duck when the three voices change note together: holes more than 10 dB under the
// music on both sides (within 50 ms) that last 15 ms or more, fewer than 3 a minute in every song.
TEST(Issue27Content, IntroSongsDoNotDuckBetweenNotes) {
    SKIP_UNLESS_ISSUE_27();
    const std::vector<uint8_t> d = readTune();
    constexpr size_t FRAME = SAMPLE_RATE / 200, SIDE = 10, SHORTEST = 3;  // 5 ms frames
    for (unsigned song = 1; song <= 4; ++song) {
        const std::vector<short> s = render(d, song, 61.0);
        std::vector<double> level;  // dB of full scale per frame, from 1 s on
        for (size_t at = SAMPLE_RATE; at + FRAME <= s.size(); at += FRAME)
            level.push_back(20 * std::log10(rms(&s[at], FRAME) / 32768.0 + 1e-9));
        int dips = 0;
        size_t run = 0;
        for (size_t i = SIDE; i + SIDE < level.size(); ++i) {
            const double before = *std::max_element(level.begin() + static_cast<long>(i - SIDE), level.begin() + static_cast<long>(i));
            const double after = *std::max_element(level.begin() + static_cast<long>(i + 1), level.begin() + static_cast<long>(i + 1 + SIDE));
            const double around = std::min(before, after);
            if (around > -60.0 && level[i] < around - 10.0) {
                ++run;
            } else {
                dips += run >= SHORTEST;
                run = 0;
            }
        }
        std::printf("song %u: %d dips in a minute\n", song, dips);
        EXPECT_LT(dips, 3) << "song " << song;
    }
}

TEST(Issue27Content, ModuleNamesAreTheTuneTitles) {
    SKIP_UNLESS_ISSUE_27();
    const char* const names[4] = {"chrome horizon", "night shift", "paper satellites", "last disk out"};
    for (int t = 1; t <= 4; ++t) {
        std::ifstream in(std::string(KORVANE_ISSUE_DIR) + "/assets/tune" + std::to_string(t) + ".xm", std::ios::binary);
        std::string head(37, '\0');
        in.read(head.data(), 37);
        std::string name = head.substr(17, 20);
        name.erase(std::find(name.begin(), name.end(), '\0'), name.end());
        EXPECT_EQ(name, names[t - 1]) << "tune " << t;
    }
}

}  // namespace
