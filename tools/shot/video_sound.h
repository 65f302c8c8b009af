// The sound of a video run: the program's player calls drive the players' own mixers (the SID tune,
// the modules, each with its fades), rendered in step with the frames instead of on an audio
// device. A call made while a frame is composed takes effect at that frame's first sample; a stop
// renders the fade out there, and a tune started after it sounds from the end of the fade, as the
// program's synchronous stop lets it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "platform/mixers/mixers.h"

class VideoSound {
public:
    static constexpr int FRAMES_PER_SECOND = 60;
    // Sample frames (one sample per channel) per video frame: 44100 / 60 = 735 exactly.
    static constexpr int SAMPLES_PER_FRAME = korvane::platform::OUTPUT_RATE / FRAMES_PER_SECOND;
    static_assert(SAMPLES_PER_FRAME * FRAMES_PER_SECOND == korvane::platform::OUTPUT_RATE);

    void playerCall(const korvane::platform::FakePlayerCall& call);
    // The sound of the next video frame: SAMPLES_PER_FRAME interleaved stereo sample frames.
    void takeFrame(int16_t* out);

private:
    // One output: where its rendering has reached, in sample frames from the start of the run.
    struct Lane {
        int64_t at = 0;
        bool running = false;
    };
    template <typename Mixer>
    void render(Mixer& mixer, Lane& lane, int64_t until);
    template <typename Mixer>
    void stop(Mixer& mixer, Lane& lane, int fadeOutMs);

    korvane::platform::ModuleMixer module_;
    korvane::platform::SidMixer sid_;
    Lane moduleLane_, sidLane_;
    bool sidLoaded_ = false;
    int64_t now_ = 0;            // the first sample frame of the frame being composed
    std::vector<int32_t> mix_;   // interleaved sums from now_ on
    std::vector<int16_t> chunk_;
};
