// Shared by the player tests: the issue's music files, a tiny PSID tune made here, and measures of
// rendered sound.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/players/audio_output.h"

inline std::vector<uint8_t> issueAsset(const std::string& name) {
    std::ifstream file(std::string(KORVANE_ISSUE_DIR) + "/assets/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Interleaved stereo, as the players render it.
using Samples = std::vector<int16_t>;

inline double rms(const Samples& s, size_t first = 0, size_t count = SIZE_MAX) {
    size_t end = count == SIZE_MAX ? s.size() : std::min(s.size(), first + count);
    if (end <= first) return 0.0;
    double sum = 0.0;
    for (size_t i = first; i < end; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(end - first));
}

template <typename Mixer>
Samples renderSeconds(Mixer& mixer, double seconds) {
    Samples out(static_cast<size_t>(seconds * korvane::platform::OUTPUT_RATE) * korvane::platform::OUTPUT_CHANNELS);
    // In callback-sized pieces, as the audio thread asks for them.
    for (size_t done = 0; done < out.size(); done += korvane::platform::OUTPUT_FRAMES * korvane::platform::OUTPUT_CHANNELS) {
        int frames = static_cast<int>(std::min<size_t>(korvane::platform::OUTPUT_FRAMES, (out.size() - done) / korvane::platform::OUTPUT_CHANNELS));
        mixer.render(out.data() + done, frames);
    }
    return out;
}

// Frequency of the left channel over [from, from + length) seconds, from its rising passes through
// the window's middle third (with that much hysteresis a kink of the waveform near its mean counts
// no extra period).
inline double frequencyAt(const Samples& s, double from, double length) {
    size_t first = static_cast<size_t>(from * korvane::platform::OUTPUT_RATE), count = static_cast<size_t>(length * korvane::platform::OUTPUT_RATE);
    int16_t low = INT16_MAX, high = INT16_MIN;
    for (size_t i = first; i < first + count; ++i) {
        low = std::min(low, s[i * korvane::platform::OUTPUT_CHANNELS]);
        high = std::max(high, s[i * korvane::platform::OUTPUT_CHANNELS]);
    }
    double lower = low + (high - low) / 3.0, upper = high - (high - low) / 3.0;
    int rising = 0;
    bool below = false;
    for (size_t i = first; i < first + count; ++i) {
        double v = s[i * korvane::platform::OUTPUT_CHANNELS];
        if (v < lower) below = true;
        if (below && v > upper) {
            ++rising;
            below = false;
        }
    }
    return rising / length;
}

// A PSID v2 tune of three songs, loaded at $1000. Init (song number in A) sets a sawtooth at
// frequency high byte $10 + A; every call of play raises the byte by one (about 15 Hz on a PAL
// machine), so the pitch rises 50 steps per second when play runs 50 times a second.
inline std::vector<uint8_t> risingSawTune() {
    const uint8_t header[] = {'P', 'S', 'I', 'D', 0x00, 0x02, 0x00, 0x7C,  // magic, version, data offset
                              0x00, 0x00, 0x10, 0x00, 0x10, 0x20,          // load (from data), init, play
                              0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00};  // songs, start song, speed
    const uint8_t code[] = {
        0x00, 0x10,                    // load address $1000
        0x18, 0x69, 0x10,              // init: CLC; ADC #$10
        0x85, 0xFB, 0x8D, 0x01, 0xD4,  //   STA $FB; STA $D401   frequency high
        0xA9, 0x00, 0x8D, 0x00, 0xD4,  //   LDA #0; STA $D400    frequency low
        0x8D, 0x05, 0xD4,              //   STA $D405            attack/decay 0
        0xA9, 0xF0, 0x8D, 0x06, 0xD4,  //   LDA #$F0; STA $D406  sustain 15
        0xA9, 0x0F, 0x8D, 0x18, 0xD4,  //   LDA #$0F; STA $D418  volume 15
        0xA9, 0x21, 0x8D, 0x04, 0xD4,  //   LDA #$21; STA $D404  sawtooth, gate
        0x60,                          //   RTS
        0xE6, 0xFB, 0xA5, 0xFB,        // play ($1020): INC $FB; LDA $FB
        0x8D, 0x01, 0xD4, 0x60,        //   STA $D401; RTS
    };
    std::vector<uint8_t> t(0x7C + sizeof code, 0);  // name, author and released stay empty
    std::copy(std::begin(header), std::end(header), t.begin());
    t[0x77] = 0x14;  // flags: PAL, 6581
    std::copy(std::begin(code), std::end(code), t.begin() + 0x7C);
    return t;
}

// Largest difference between neighbouring samples of one channel over frames [first, end); what
// lies outside the buffer counts as silence (before an output starts, after it has closed).
inline int largestStep(const Samples& s, size_t first, size_t end) {
    size_t frames = s.size() / korvane::platform::OUTPUT_CHANNELS;
    auto at = [&](size_t f, size_t c) { return f < frames ? static_cast<int>(s[f * korvane::platform::OUTPUT_CHANNELS + c]) : 0; };
    int largest = 0;
    for (size_t f = first; f < std::min(end, frames + 1); ++f)
        for (size_t c = 0; c < korvane::platform::OUTPUT_CHANNELS; ++c)
            largest = std::max(largest, std::abs(at(f, c) - (f == 0 ? 0 : at(f - 1, c))));
    return largest;
}

// The step that 99.9 % of the steps over frames [first, end) do not exceed: the music's own
// sharpest edges, the measure a click at a start or a stop must stay within.
inline int musicStepLimit(const Samples& s, size_t first, size_t end) {
    std::vector<int> steps;
    for (size_t f = std::max<size_t>(first, 1); f < end; ++f)
        for (size_t c = 0; c < korvane::platform::OUTPUT_CHANNELS; ++c)
            steps.push_back(std::abs(s[f * korvane::platform::OUTPUT_CHANNELS + c] - s[(f - 1) * korvane::platform::OUTPUT_CHANNELS + c]));
    if (steps.empty()) return 0;
    size_t at = steps.size() * 999 / 1000;
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(at), steps.end());
    return steps[at];
}

inline double decibels(double ratio) { return 20.0 * std::log10(ratio); }

// Integrated loudness of interleaved stereo in LUFS after ITU-R BS.1770: K-weighting (a high
// shelf of +4 dB above about 1.7 kHz and a high-pass at about 38 Hz, each designed for the output
// rate from the standard's analogue parameters), 400 ms blocks overlapping by 75 %, the absolute
// gate at -70 LUFS and the relative gate 10 LU under the mean of the blocks that pass it.
inline double integratedLoudness(const Samples& s) {
    struct Biquad {
        double b0, b1, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double operator()(double x) {
            double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = x, y2 = y1, y1 = y;
            return y;
        }
    };
    const double pi = 3.141592653589793;
    auto shelf = [&] {
        const double k = std::tan(pi * 1681.974450955533 / korvane::platform::OUTPUT_RATE), q = 0.7071752369554196;
        const double vh = std::pow(10.0, 3.999843853973347 / 20.0), vb = std::pow(vh, 0.4996667741545416);
        const double a0 = 1 + k / q + k * k;
        return Biquad{(vh + vb * k / q + k * k) / a0, 2 * (k * k - vh) / a0, (vh - vb * k / q + k * k) / a0,
                      2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    };
    auto highPass = [&] {
        const double k = std::tan(pi * 38.13547087602444 / korvane::platform::OUTPUT_RATE), q = 0.5003270373238773;
        const double a0 = 1 + k / q + k * k;
        return Biquad{1.0, -2.0, 1.0, 2 * (k * k - 1) / a0, (1 - k / q + k * k) / a0};
    };
    const size_t frames = s.size() / korvane::platform::OUTPUT_CHANNELS;
    std::vector<double> power(frames + 1, 0.0);  // running sum of the weighted channels' squares
    Biquad stages[korvane::platform::OUTPUT_CHANNELS][2];
    for (auto& c : stages) c[0] = shelf(), c[1] = highPass();
    for (size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < korvane::platform::OUTPUT_CHANNELS; ++c) {
            double v = stages[c][1](stages[c][0](s[f * korvane::platform::OUTPUT_CHANNELS + c] / 32768.0));
            sum += v * v;
        }
        power[f + 1] = power[f] + sum;
    }
    const size_t block = korvane::platform::OUTPUT_RATE * 4 / 10, hop = block / 4;
    std::vector<double> blocks;  // mean power of each block
    for (size_t at = 0; at + block <= frames; at += hop) blocks.push_back((power[at + block] - power[at]) / block);
    auto lufs = [](double meanPower) { return -0.691 + 10.0 * std::log10(std::max(meanPower, 1e-20)); };
    auto gatedMean = [&](double gate) {
        double sum = 0;
        size_t n = 0;
        for (double z : blocks)
            if (lufs(z) > gate) sum += z, ++n;
        return n ? sum / static_cast<double>(n) : 0.0;
    };
    return lufs(gatedMean(lufs(gatedMean(-70.0)) - 10.0));
}

inline int peakOf(const Samples& s) {
    int peak = 0;
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    return peak;
}
