// The issue's four music modules, read from the assets of the issue folder the program is built
// from and played through libxmp: the fixed header fields, a pass of two to five minutes that loops back to the first order,
// no clipping at libxmp's default mix, and loudness matched across the four.

#include <gtest/gtest.h>
#include <xmp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct TuneFile {
    const char* file;
};

// The position in this table is the index that readTune and rendered take, 0 to 3.
const TuneFile TUNE_FILES[4] = {{"tune1.xm"}, {"tune2.xm"}, {"tune3.xm"}, {"tune4.xm"}};

// A file that cannot be opened gives an empty vector, not an error; the size check in the header
// test then stops on it.
std::vector<unsigned char> readTune(int index) {
    const std::string path = std::string(KORVANE_ISSUE_DIR) + "/assets/" + TUNE_FILES[index].file;
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Low byte first: the bytes 04 01 give 0x0104. Nothing checks the range, so the caller must know
// that at + 1 lies inside the data.
unsigned le16(const std::vector<unsigned char>& d, size_t at) {
    return d[at] | (d[at + 1] << 8);
}

// The low half comes first: the bytes 14 01 00 00 give 0x0114, which is 276.
unsigned long le32(const std::vector<unsigned char>& d, size_t at) {
    return le16(d, at) | (static_cast<unsigned long>(le16(d, at + 2)) << 16);
}

// The restart and loop positions start at -1, since 0 is the value the tests expect and a render
// that failed early must not look right.
struct Render {
    bool loaded = false;
    int channels = 0;
    int restart = -1;
    bool looped = false;
    int posAfterLoop = -1;
    double loopSeconds = 0.0;
    int peak = 0;
    double rms = 0.0;
};

constexpr int SAMPLE_RATE = 44100;
// The limit lies above the 300 seconds a tune may last, so a tune slightly too long still reaches
// its loop and is reported with its real length, while one that never loops still ends.
constexpr double MAX_SECONDS = 330.0;

// Plays one module with libxmp's default mix until its song wraps around (loop_count turns 1).
Render renderTune(const std::vector<unsigned char>& data) {
    Render r;
    xmp_context ctx = xmp_create_context();
    if (xmp_load_module_from_memory(ctx, data.data(), static_cast<long>(data.size())) != 0) {
        xmp_free_context(ctx);
        return r;
    }
    r.loaded = true;
    xmp_module_info mi;
    xmp_get_module_info(ctx, &mi);
    r.channels = mi.mod->chn;
    r.restart = mi.mod->rst;
    if (xmp_start_player(ctx, SAMPLE_RATE, 0) != 0) {
        xmp_release_module(ctx);
        xmp_free_context(ctx);
        // Callers read loaded as "was played", so a module that loads but cannot start counts as
        // not loaded.
        r.loaded = false;
        return r;
    }
    constexpr int BLOCK_FRAMES = 512;
    // A frame is a left and a right sample: 512 frames make 1024 values, or 2048 bytes, about 11.6
    // ms of sound.
    std::vector<int16_t> buf(BLOCK_FRAMES * 2);
    double sumSquares = 0.0;
    long long samples = 0;
    long long frames = 0;
    while (frames < static_cast<long long>(MAX_SECONDS * SAMPLE_RATE)) {
        // The size is given in bytes. The last argument, 0, sets no loop limit, so libxmp plays on
        // past the song's end and the wrap shows in loop_count.
        if (xmp_play_buffer(ctx, buf.data(), static_cast<int>(buf.size() * sizeof(int16_t)), 0) != 0) {
            break;
        }
        xmp_frame_info fi;
        xmp_get_frame_info(ctx, &fi);
        // The block in which the wrap is seen is left out of the peak, the RMS and the length, so
        // loopSeconds is exact to about one block.
        if (fi.loop_count > 0) {
            r.looped = true;
            r.posAfterLoop = fi.pos;
            break;
        }
        for (int16_t s : buf) {
            // Taken as an int, because the magnitude of -32768 does not fit in 16 bits.
            r.peak = std::max(r.peak, std::abs(static_cast<int>(s)));
            sumSquares += static_cast<double>(s) * s;
        }
        samples += static_cast<long long>(buf.size());
        // frames counts stereo pairs and gives the time; samples counts the values of both
        // channels and divides the sum of squares.
        frames += BLOCK_FRAMES;
    }
    r.loopSeconds = static_cast<double>(frames) / SAMPLE_RATE;
    // If not one block was played, the RMS is 0 instead of a division by zero.
    r.rms = samples ? std::sqrt(sumSquares / samples) : 0.0;
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    return r;
}

// Rendering minutes of sound is slow, so each tune is rendered once and shared by the tests that
// need it. The reference stays valid for the whole run.
const Render& rendered(int index) {
    static Render cache[4];
    static bool done[4] = {false, false, false, false};
    if (!done[index]) {
        cache[index] = renderTune(readTune(index));
        done[index] = true;
    }
    return cache[index];
}

// Full scale, 32768, gives 0 dB. The floor keeps silence from reaching log10(0): a level of 0
// comes out near -270 dB.
double dbfs(double level) {
    return 20.0 * std::log10(std::max(level, 1e-9) / 32768.0);
}

TEST(IssueTunes, HeadersCarryTheFixedFields) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(TUNE_FILES[i].file);
        const std::vector<unsigned char> d = readTune(i);
        // The header's 276 bytes start at offset 60 and so end at 336. With that much data, the
        // fixed fields and an order table of 256 entries from offset 80, the last at 335, can be
        // read.
        ASSERT_GT(d.size(), 336u);
        // half a megabyte at most: a module with a low and a high sample for its bass and leads
        // stays the size of a scene module, not of a recording
        EXPECT_LT(d.size(), 512u * 1024u);
        EXPECT_EQ(std::string(d.begin(), d.begin() + 17), "Extended Module: ");
        EXPECT_EQ(d[37], 0x1A);
        EXPECT_EQ(le16(d, 58), 0x0104u);
        EXPECT_EQ(le32(d, 60), 276u);
        const unsigned songLength = le16(d, 64);
        EXPECT_GE(songLength, 1u);
        EXPECT_LE(songLength, 256u);
        EXPECT_EQ(le16(d, 66), 0u) << "restart position";
        EXPECT_EQ(le16(d, 68), 4u) << "channels";
        EXPECT_GE(le16(d, 70), 1u) << "patterns";
        EXPECT_GE(le16(d, 72), 1u) << "instruments";
        EXPECT_EQ(le16(d, 74), 0u) << "flags: Amiga frequency table";
        EXPECT_EQ(le16(d, 76), 6u) << "default tempo";
        EXPECT_EQ(le16(d, 78), 125u) << "default BPM";
        for (unsigned o = 0; o < songLength; ++o) {
            // An order is an index into the patterns, so it must be below their number: with 10
            // patterns, 0 to 9.
            EXPECT_LT(d[80 + o], le16(d, 70)) << "order " << o;
        }
    }
}

TEST(IssueTunes, EachPlaysTwoToFiveMinutesThenLoopsToTheFirstOrder) {
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(TUNE_FILES[i].file);
        const Render& r = rendered(i);
        ASSERT_TRUE(r.loaded);
        EXPECT_EQ(r.channels, 4);
        EXPECT_EQ(r.restart, 0);
        // Without a loop, loopSeconds is merely where playing stopped, so the checks after this
        // one would mean nothing.
        ASSERT_TRUE(r.looped) << "no loop within " << MAX_SECONDS << " s";
        EXPECT_GE(r.loopSeconds, 120.0);
        EXPECT_LE(r.loopSeconds, 300.0);
        EXPECT_EQ(r.posAfterLoop, 0);
    }
}

TEST(IssueTunes, DefaultMixNeverClipsAndLoudnessMatches) {
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(TUNE_FILES[i].file);
        const Render& r = rendered(i);
        ASSERT_TRUE(r.loaded);
        // at least 1 dB of headroom below full scale
        EXPECT_LT(r.peak, 29205) << dbfs(r.peak) << " dBFS";
        EXPECT_GT(dbfs(r.rms), -40.0) << "nearly silent";
        std::printf("%s: loop %.2f s, peak %.2f dBFS, RMS %.2f dBFS\n", TUNE_FILES[i].file, r.loopSeconds,
                    dbfs(r.peak), dbfs(r.rms));
        lo = std::min(lo, dbfs(r.rms));
        hi = std::max(hi, dbfs(r.rms));
    }
    // 6 dB is close to a factor of two in level: tunes at -20 and -14 dBFS still match, -21 and
    // -14 do not.
    EXPECT_LE(hi - lo, 6.0) << "RMS from " << lo << " to " << hi << " dBFS";
}

}  // namespace
