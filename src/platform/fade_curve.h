// The players' output format and fade, the same on the desktop and in the browser: the gain
// follows half a cosine from silence (position 0) to full gain (position 1), moving `step` per frame.
#pragma once

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <numbers>

namespace korvane::platform {

// Both platforms' players put out 44100 Hz, signed 16-bit, stereo interleaved.
constexpr int OUTPUT_RATE = 44100;
constexpr int OUTPUT_CHANNELS = 2;

// Frames of output in the given milliseconds.
constexpr int framesOf(int ms) { return ms * OUTPUT_RATE / 1000; }

// Applies the gain to `frames` interleaved frames in place; returns the position reached.
inline double applyFadeCurve(int16_t* samples, int frames, int channels, double position, double step) {
    for (int f = 0; f < frames; ++f) {
        position = std::clamp(position + step, 0.0, 1.0);
        double gain = 0.5 - 0.5 * std::cos(std::numbers::pi * position);
        for (int c = 0; c < channels; ++c) {
            int16_t& s = samples[f * channels + c];
            s = static_cast<int16_t>(std::lround(s * gain));
        }
    }
    return position;
}

// The gain every output's sound passes last: it rises from silence when the output starts and falls
// back to silence when a stop asks for it, along half a cosine, so neither end is a step. Each
// fade goes on from the gain it has reached: a stop during the fade in falls from where it is.
class OutputFade {
public:
    // Main thread, while the output does not run: the next buffer starts from silence and rises
    // to full gain over the given frames (0: at once).
    void restart(int fadeInFrames) {
        fadeInFrames_ = std::max(0, fadeInFrames);
        fadeOutFrames_.store(0, std::memory_order_relaxed);
        silent_.store(false, std::memory_order_relaxed);
        position_ = fadeInFrames > 0 ? 0.0 : 1.0;
        fadingOut_ = false;
    }
    // Main thread: the sound falls to silence over the given frames from the next buffer on.
    void fadeOut(int fadeOutFrames) { fadeOutFrames_.store(std::max(1, fadeOutFrames), std::memory_order_release); }
    // True once the fade out has reached silence in a buffer the callback has handed on.
    bool silent() const { return silent_.load(std::memory_order_acquire); }

    // Audio thread: applies the gain to the interleaved buffer, in place.
    void apply(int16_t* samples, int frames) {
        if (silent_.load(std::memory_order_relaxed)) {
            std::fill(samples, samples + frames * OUTPUT_CHANNELS, int16_t{0});
            return;
        }
        int outFrames = fadeOutFrames_.load(std::memory_order_acquire);
        if (outFrames > 0) fadingOut_ = true;
        if (!fadingOut_ && position_ >= 1.0) return;  // full gain: the sound passes untouched
        double step = fadingOut_ ? -1.0 / outFrames : 1.0 / std::max(1, fadeInFrames_);
        position_ = applyFadeCurve(samples, frames, OUTPUT_CHANNELS, position_, step);
        if (fadingOut_ && position_ <= 0.0) silent_.store(true, std::memory_order_release);
    }

private:
    int fadeInFrames_ = 0;
    std::atomic<int> fadeOutFrames_{0};  // 0 until a fade out is asked for
    std::atomic<bool> silent_{false};
    // Audio thread only: where on the fade the output stands, 0 silence .. 1 full gain.
    double position_ = 0.0;
    bool fadingOut_ = false;
};

}  // namespace korvane::platform
