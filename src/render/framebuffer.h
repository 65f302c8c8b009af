// The one frame being composed: 800 x 600 pixels, 0x00RRGGBB, row-major from the top row;
// pixel (x, y) is element y * 800 + x. Every drawing operation writes straight into it.
#pragma once

#include <cstdint>

namespace korvane::render {

// Pixel counts. The rectangles drawn into the frame give their width and height the other way,
// one less than the pixels they cover (x, y, w, h covers columns x..x+w, rows y..y+h: blend.h).
constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;
constexpr int SCREEN_PIXELS = SCREEN_WIDTH * SCREEN_HEIGHT;

extern uint32_t Framebuffer[SCREEN_PIXELS];

void clearFramebuffer();
void clearFramebufferRows(int first, int end);  // rows [first, end), cut to the frame

}  // namespace korvane::render
