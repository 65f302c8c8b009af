// The intro's PSID tune, as every issue's must be: header fields the player relies on, init and
// play inside the loaded code, and every song rendered through libsidplayfp (ReSIDfp, PAL):
// audible, below full scale and deterministic. (What issue 27's tune holds is checked in
// tests/issue-27/.)
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "issue_sid.h"

namespace {

using namespace sidtest;

TEST(IntroSidTune, HeaderFields) {
    const std::vector<uint8_t> d = readTune();
    ASSERT_GT(d.size(), 0x7Eu) << SID_PATH << ": a header, a load address and code";
    EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "PSID");
    EXPECT_EQ(be16(d, 0x04), 2u);        // version
    EXPECT_EQ(be16(d, 0x06), 0x007Cu);   // data offset: the 124-byte v2 header
    EXPECT_EQ(be16(d, 0x08), 0u);        // load address taken from the data
    EXPECT_GE(be16(d, 0x0E), 3u);        // songs: the intro plays song 3
    EXPECT_GE(be16(d, 0x10), 1u);        // start song
    EXPECT_LE(be16(d, 0x10), be16(d, 0x0E));
    EXPECT_EQ(be16(d, 0x12) << 16 | be16(d, 0x14), 0u);  // every song on the 50 Hz vertical blank
    for (size_t field : {0x16u, 0x36u, 0x56u})  // name, author, released: text of at most 32 bytes
        EXPECT_FALSE(text32(d, field).empty()) << "header text at " << field;
    EXPECT_EQ(be16(d, 0x76), 0u);        // flags: the player chooses clock (PAL) and chip (6581)
    EXPECT_EQ(d[0x78], 0u);
    EXPECT_EQ(d[0x79], 0u);
    EXPECT_EQ(be16(d, 0x7A), 0u);

    // The real load address is the first two data bytes, little-endian, and the
    // image, init and play all lie inside the 64 KiB address space.
    const unsigned load = d[0x7C] | d[0x7D] << 8;
    const unsigned end = load + static_cast<unsigned>(d.size()) - 0x7E;  // first byte after the image
    EXPECT_LE(end, 0x10000u);
    for (unsigned entry : {be16(d, 0x0A), be16(d, 0x0C)}) {
        EXPECT_GE(entry, load);
        EXPECT_LT(entry, end);
    }
}

TEST(IntroSidTune, LibraryReadsTheHeaderAlike) {
    const std::vector<uint8_t> d = readTune();
    SidTune tune(d.data(), static_cast<uint_least32_t>(d.size()));
    ASSERT_TRUE(tune.getStatus()) << tune.statusString();
    const SidTuneInfo* info = tune.getInfo();
    EXPECT_EQ(info->songs(), be16(d, 0x0E));
    EXPECT_EQ(info->startSong(), be16(d, 0x10));
    EXPECT_EQ(info->loadAddr(), static_cast<unsigned>(d[0x7C] | d[0x7D] << 8));
    EXPECT_EQ(info->initAddr(), be16(d, 0x0A));
    EXPECT_EQ(info->playAddr(), be16(d, 0x0C));
    EXPECT_EQ(info->c64dataLen(), d.size() - 0x7E);
    EXPECT_EQ(info->clockSpeed(), SidTuneInfo::CLOCK_UNKNOWN);  // flags 0: the player picks PAL
    EXPECT_EQ(info->sidModel(0), SidTuneInfo::SIDMODEL_UNKNOWN);  // and the 6581
    for (unsigned song = 1; song <= info->songs(); ++song) {
        tune.selectSong(song);
        EXPECT_EQ(tune.getInfo()->songSpeed(), +SidTuneInfo::SPEED_VBI) << "song " << song;
    }
}

TEST(IntroSidTune, EverySongIsAudibleAndBelowFullScale) {
    const std::vector<uint8_t> d = readTune();
    for (unsigned song = 1; song <= be16(d, 0x0E); ++song) {
        const std::vector<short> s = render(d, song, 10.0);
        ASSERT_EQ(s.size(), size_t(10 * SAMPLE_RATE)) << "song " << song;
        // skip the first half second: the chip's power-on settling
        const double level = rms(&s[SAMPLE_RATE / 2], s.size() - SAMPLE_RATE / 2);
        int peak = 0;
        for (short v : s) peak = std::max(peak, std::abs(int(v)));
        EXPECT_GT(level, 1000.0) << "song " << song << " is (nearly) silent";
        EXPECT_LT(peak, 31000) << "song " << song << " reaches full scale";
        // not a drone: the level moves with the notes
        std::vector<double> env = envelope(s, 0.5, 450);
        const auto [lo, hi] = std::minmax_element(env.begin(), env.end());
        EXPECT_GT(*hi, 2.0 * *lo + 500.0) << "song " << song;
    }
}

TEST(IntroSidTune, RenderingIsDeterministic) {
    // A render made in a fresh process is the same on every run. (Inside one
    // process libsidplayfp carries state from one engine to the next, and a
    // second render there differs by a unit here and there, so each render
    // runs in its own child: this test binary, filtered to this test.)
    const std::vector<uint8_t> d = readTune();
    if (std::getenv("KORVANE_SID_RENDER_HASH")) {
        std::printf("sid-render-hash %016llx\n", static_cast<unsigned long long>(fnv1a(render(d, 3, 5.0))));
        return;
    }
    const std::string command = "KORVANE_SID_RENDER_HASH=1 '" +
                                std::filesystem::read_symlink("/proc/self/exe").string() +
                                "' --gtest_filter=IntroSidTune.RenderingIsDeterministic 2>&1";
    std::vector<std::string> hashes;
    for (int run = 0; run < 2; ++run) {
        FILE* child = popen(command.c_str(), "r");
        ASSERT_NE(child, nullptr);
        char line[512];
        std::string hash, output;
        while (std::fgets(line, sizeof line, child)) {
            output += line;
            if (std::strncmp(line, "sid-render-hash ", 16) == 0) hash = std::string(line + 16, 16);
        }
        EXPECT_EQ(pclose(child), 0) << output;
        ASSERT_EQ(hash.size(), 16u) << "run " << run << " printed no hash:\n" << output;
        hashes.push_back(hash);
    }
    EXPECT_EQ(hashes[0], hashes[1]);
}

}  // namespace
