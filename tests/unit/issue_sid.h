// The intro's PSID tune as the tests read and play it: the file of the issue folder the program is
// built from, and renders through libsidplayfp (ReSIDfp, PAL) with a few measures of them.
#pragma once

#include <sidplayfp/SidConfig.h>
#include <sidplayfp/SidInfo.h>
#include <sidplayfp/SidTune.h>
#include <sidplayfp/SidTuneInfo.h>
#include <sidplayfp/builders/residfp.h>
#include <sidplayfp/sidplayfp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace sidtest {

// The issue folder the program is built from (KORVANE_ISSUE_DIR).
inline const char* const SID_PATH = KORVANE_ISSUE_DIR "/assets/intro.sid";
constexpr int SAMPLE_RATE = 44100;

inline std::vector<uint8_t> readTune() {
    std::ifstream in(SID_PATH, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline unsigned be16(const std::vector<uint8_t>& d, size_t at) { return d[at] << 8 | d[at + 1]; }

inline std::string text32(const std::vector<uint8_t>& d, size_t at) {
    std::string s(reinterpret_cast<const char*>(&d[at]), 32);
    return s.substr(0, s.find('\0'));
}

// Mono 16-bit samples of `seconds` of PSID song `song` (1-based).
inline std::vector<short> render(const std::vector<uint8_t>& file, unsigned song, double seconds) {
    SidTune tune(file.data(), static_cast<uint_least32_t>(file.size()));
    EXPECT_TRUE(tune.getStatus()) << tune.statusString();
    EXPECT_EQ(tune.selectSong(song), song);
    sidplayfp engine;
    ReSIDfpBuilder rs("test");
    rs.create(engine.info().maxsids());
    EXPECT_TRUE(rs.getStatus()) << rs.error();
    rs.filter(true);
    SidConfig cfg;
    cfg.frequency = SAMPLE_RATE;
    cfg.playback = SidConfig::MONO;
    cfg.samplingMethod = SidConfig::INTERPOLATE;
    cfg.defaultC64Model = SidConfig::PAL;
    cfg.powerOnDelay = 0;  // fixed start-up delay: the same samples on every run
    cfg.sidEmulation = &rs;
    EXPECT_TRUE(engine.config(cfg)) << engine.error();
    EXPECT_TRUE(engine.load(&tune)) << engine.error();
    std::vector<short> out(static_cast<size_t>(seconds * SAMPLE_RATE));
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

inline uint64_t fnv1a(const std::vector<short>& s) {
    uint64_t h = 1469598103934665603ull;
    for (short v : s) {
        h = (h ^ static_cast<uint16_t>(v)) * 1099511628211ull;
    }
    return h;
}

inline double rms(const short* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i) sum += double(s[i]) * s[i];
    return n ? std::sqrt(sum / n) : 0;
}

// RMS of each 20 ms window (one play call) from `from` seconds on, `count` windows.
inline std::vector<double> envelope(const std::vector<short>& s, double from, size_t count) {
    const size_t win = SAMPLE_RATE / 50;
    std::vector<double> env;
    for (size_t k = 0; k < count; ++k) {
        const size_t at = static_cast<size_t>(from * SAMPLE_RATE) + k * win;
        if (at + win > s.size()) break;
        env.push_back(rms(&s[at], win));
    }
    return env;
}

inline double correlation(const std::vector<double>& a, const std::vector<double>& b) {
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

// Energy at each semitone from C-3 to B-6 in 80 ms windows: which notes sound when.
inline std::vector<double> noteGram(const std::vector<short>& s, double from, double seconds) {
    const size_t win = SAMPLE_RATE * 8 / 100;
    std::vector<double> hann(win);
    for (size_t i = 0; i < win; ++i) hann[i] = 0.5 - 0.5 * std::cos(2 * M_PI * i / (win - 1));
    std::vector<double> gram;
    for (size_t k = 0; k < size_t(seconds / 0.08); ++k) {
        const size_t at = static_cast<size_t>((from + k * 0.08) * SAMPLE_RATE);
        if (at + win > s.size()) break;
        for (int n = 36; n < 84; ++n) {
            const double w = 2 * M_PI * 440.0 * std::pow(2.0, (n - 57) / 12.0) / SAMPLE_RATE;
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

}  // namespace sidtest
