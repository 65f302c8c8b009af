// The players' fade, the same sums on the desktop and in the browser: the gain follows half a
// cosine from silence (position 0) to full gain (position 1), moving `step` per frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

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
