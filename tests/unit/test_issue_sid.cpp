// The intro's PSID tune: header fields, and every song rendered through
// libsidplayfp (ReSIDfp, PAL): audible, below full scale, deterministic, and
// song 3 comes back to its first theme after the end of its form.
#include <gtest/gtest.h>

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

const char* const kSidPath = KORVANE_SOURCE_DIR "/issue/assets/intro.sid";
constexpr int kRate = 44100;

std::vector<uint8_t> readTune() {
    std::ifstream in(kSidPath, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

unsigned be16(const std::vector<uint8_t>& d, size_t at) { return d[at] << 8 | d[at + 1]; }

std::string text32(const std::vector<uint8_t>& d, size_t at) {
    std::string s(reinterpret_cast<const char*>(&d[at]), 32);
    return s.substr(0, s.find('\0'));
}

// Mono 16-bit samples of `seconds` of PSID song `song` (1-based).
std::vector<short> render(const std::vector<uint8_t>& file, unsigned song, double seconds) {
    SidTune tune(file.data(), static_cast<uint_least32_t>(file.size()));
    EXPECT_TRUE(tune.getStatus()) << tune.statusString();
    EXPECT_EQ(tune.selectSong(song), song);
    sidplayfp engine;
    ReSIDfpBuilder rs("test");
    rs.create(engine.info().maxsids());
    EXPECT_TRUE(rs.getStatus()) << rs.error();
    rs.filter(true);
    SidConfig cfg;
    cfg.frequency = kRate;
    cfg.playback = SidConfig::MONO;
    cfg.samplingMethod = SidConfig::INTERPOLATE;
    cfg.defaultC64Model = SidConfig::PAL;
    cfg.powerOnDelay = 0;  // fixed start-up delay: the same samples on every run
    cfg.sidEmulation = &rs;
    EXPECT_TRUE(engine.config(cfg)) << engine.error();
    EXPECT_TRUE(engine.load(&tune)) << engine.error();
    std::vector<short> out(static_cast<size_t>(seconds * kRate));
    size_t done = 0;
    while (done < out.size()) {
        const uint_least32_t n = static_cast<uint_least32_t>(std::min<size_t>(4410, out.size() - done));
        const uint_least32_t got = engine.play(out.data() + done, n);
        if (got == 0) {
            ADD_FAILURE() << "engine stopped: " << engine.error();
            break;
        }
        done += got;
    }
    out.resize(done);
    return out;
}

uint64_t fnv1a(const std::vector<short>& s) {
    uint64_t h = 1469598103934665603ull;
    for (short v : s) {
        h = (h ^ static_cast<uint16_t>(v)) * 1099511628211ull;
    }
    return h;
}

double rms(const short* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / n) : 0;
}

// RMS of each 20 ms window (one play call) from `from` seconds on, `count` windows.
std::vector<double> envelope(const std::vector<short>& s, double from, size_t count) {
    const size_t win = kRate / 50;
    std::vector<double> env;
    for (size_t k = 0; k < count; ++k) {
        const size_t at = static_cast<size_t>(from * kRate) + k * win;
        if (at + win > s.size()) break;
        env.push_back(rms(&s[at], win));
    }
    return env;
}

double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    const size_t n = std::min(a.size(), b.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < n; ++i) ma += a[i], mb += b[i];
    ma /= n, mb /= n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < n; ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

TEST(IntroSidTune, HeaderFields) {
    const std::vector<uint8_t> d = readTune();
    ASSERT_EQ(d.size(), 6190u) << kSidPath;  // the intro hands the player exactly this many bytes
    EXPECT_EQ(std::string(d.begin(), d.begin() + 4), "PSID");
    EXPECT_EQ(be16(d, 0x04), 2u);        // version
    EXPECT_EQ(be16(d, 0x06), 0x007Cu);   // data offset: the 124-byte v2 header
    EXPECT_EQ(be16(d, 0x08), 0u);        // load address taken from the data
    EXPECT_EQ(be16(d, 0x0E), 4u);        // songs
    EXPECT_EQ(be16(d, 0x10), 3u);        // start song
    EXPECT_EQ(be16(d, 0x12) << 16 | be16(d, 0x14), 0u);  // every song on the 50 Hz vertical blank
    EXPECT_EQ(text32(d, 0x16), "Korvane Intro");
    EXPECT_EQ(text32(d, 0x36), "Kestrel");
    EXPECT_EQ(text32(d, 0x56), "2026 Korvane Crew");
    EXPECT_EQ(be16(d, 0x76), 0x0014u);   // clock PAL, SID 6581
    EXPECT_EQ(d[0x78], 0u);
    EXPECT_EQ(d[0x79], 0u);
    EXPECT_EQ(be16(d, 0x7A), 0u);

    // The real load address is the first two data bytes, little-endian, and the
    // image, init and play all lie inside the 64 KiB address space.
    const unsigned load = d[0x7C] | d[0x7D] << 8;
    const unsigned end = load + static_cast<unsigned>(d.size()) - 0x7E;  // first byte after the image
    EXPECT_EQ(load, 0x0E50u);
    EXPECT_EQ(end, 0x2600u);
    EXPECT_LE(end, 0x10000u);
    for (unsigned entry : {be16(d, 0x0A), be16(d, 0x0C)}) {
        EXPECT_GE(entry, load);
        EXPECT_LT(entry, end);
    }
    EXPECT_EQ(be16(d, 0x0A), 0x0FB8u);
    EXPECT_EQ(be16(d, 0x0C), 0x0FC5u);
}

TEST(IntroSidTune, LibraryReadsTheHeaderAlike) {
    const std::vector<uint8_t> d = readTune();
    SidTune tune(d.data(), static_cast<uint_least32_t>(d.size()));
    ASSERT_TRUE(tune.getStatus()) << tune.statusString();
    const SidTuneInfo* info = tune.getInfo();
    EXPECT_EQ(info->songs(), 4u);
    EXPECT_EQ(info->startSong(), 3u);
    EXPECT_EQ(info->loadAddr(), 0x0E50u);
    EXPECT_EQ(info->initAddr(), 0x0FB8u);
    EXPECT_EQ(info->playAddr(), 0x0FC5u);
    EXPECT_EQ(info->c64dataLen(), 6064u);
    EXPECT_EQ(info->clockSpeed(), SidTuneInfo::CLOCK_PAL);
    EXPECT_EQ(info->sidModel(0), SidTuneInfo::SIDMODEL_6581);
    for (unsigned song = 1; song <= 4; ++song) {
        tune.selectSong(song);
        EXPECT_EQ(tune.getInfo()->songSpeed(), +SidTuneInfo::SPEED_VBI) << "song " << song;
    }
}

TEST(IntroSidTune, EverySongIsAudibleAndBelowFullScale) {
    const std::vector<uint8_t> d = readTune();
    for (unsigned song = 1; song <= 4; ++song) {
        const std::vector<short> s = render(d, song, 10.0);
        ASSERT_EQ(s.size(), size_t(10 * kRate)) << "song " << song;
        // skip the first half second: the chip's power-on settling
        const double level = rms(&s[kRate / 2], s.size() - kRate / 2);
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

// Energy at each semitone from C-3 to B-6 in 80 ms windows: which notes sound when.
std::vector<double> noteGram(const std::vector<short>& s, double from, double seconds) {
    const size_t win = kRate * 8 / 100;
    std::vector<double> hann(win);
    for (size_t i = 0; i < win; ++i) hann[i] = 0.5 - 0.5 * std::cos(2 * M_PI * i / (win - 1));
    std::vector<double> gram;
    for (size_t k = 0; k < size_t(seconds / 0.08); ++k) {
        const size_t at = static_cast<size_t>((from + k * 0.08) * kRate);
        if (at + win > s.size()) break;
        for (int n = 36; n < 84; ++n) {
            const double w = 2 * M_PI * 440.0 * std::pow(2.0, (n - 57) / 12.0) / kRate;
            double re = 0, im = 0;
            for (size_t i = 0; i < win; ++i) {
                const double v = s[at + i] * hann[i];
                re += v * std::cos(w * i);
                im -= v * std::sin(w * i);
            }
            gram.push_back(std::log1p(std::hypot(re, im)));
        }
    }
    return gram;
}

TEST(IntroSidTune, Song3LoopsBackToItsFirstTheme) {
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

}  // namespace
