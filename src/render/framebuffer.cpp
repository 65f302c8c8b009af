/*
 * Stores the frame and clears it to black.
 */
#include "render/framebuffer.h"

#include <algorithm>
#include <cstring>

namespace korvane::render {

uint32_t Framebuffer[SCREEN_PIXELS];

void clearFramebuffer() { std::memset(Framebuffer, 0, sizeof Framebuffer); }

void clearFramebufferRows(int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, SCREEN_HEIGHT);
    // A reversed range, say 5 to 3, would turn into a huge unsigned size.
    if (first < end) std::memset(&Framebuffer[first * SCREEN_WIDTH], 0, sizeof(uint32_t) * SCREEN_WIDTH * (end - first));
}

}  // namespace korvane::render
