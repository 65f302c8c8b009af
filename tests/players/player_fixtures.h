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
    std::ifstream file(std::string(KORVANE_SOURCE_DIR) + "/issue/assets/" + name, std::ios::binary);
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
    Samples out(static_cast<size_t>(seconds * OUTPUT_RATE) * OUTPUT_CHANNELS);
    // In callback-sized pieces, as the audio thread asks for them.
    for (size_t done = 0; done < out.size(); done += OUTPUT_FRAMES * OUTPUT_CHANNELS) {
        int frames = static_cast<int>(std::min<size_t>(OUTPUT_FRAMES, (out.size() - done) / OUTPUT_CHANNELS));
        mixer.render(out.data() + done, frames);
    }
    return out;
}

// Frequency of the left channel over [from, from + length) seconds, from its rising crossings of the
// window's mean.
inline double frequencyAt(const Samples& s, double from, double length) {
    size_t first = static_cast<size_t>(from * OUTPUT_RATE), count = static_cast<size_t>(length * OUTPUT_RATE);
    double mean = 0.0;
    for (size_t i = first; i < first + count; ++i) mean += s[i * OUTPUT_CHANNELS];
    mean /= static_cast<double>(count);
    int rising = 0;
    for (size_t i = first + 1; i < first + count; ++i)
        if (s[(i - 1) * OUTPUT_CHANNELS] < mean && s[i * OUTPUT_CHANNELS] >= mean) ++rising;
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
