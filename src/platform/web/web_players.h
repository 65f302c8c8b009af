// The web players' hooks for the page (exported to its script): the module mix the audio node
// pulls, and the first samples of a module kept for the tests.
#pragma once

#include <cstdint>

namespace korvane::platform {

extern "C" {
const int16_t* korvaneAudioRender(int frames);
void korvaneCaptureModule(int frames);
const int16_t* korvaneCapturedSamples();
int korvaneCapturedCount();
}

}  // namespace korvane::platform
