// The alpha-blended rectangle, drawn straight into the Framebuffer.
#pragma once

namespace korvane::render {

// Blends (red, green, blue) with weight alpha/256 over the rectangle x, y, w, h, which covers
// columns x..x+w and rows y..y+h (both ends inclusive), each channel truncated:
// out = (src * alpha + dst * (256 - alpha)) >> 8. Cut at the screen's edges.
void fillBlendedRect(int x, int y, int w, int h, int alpha, int red, int green, int blue);

}  // namespace korvane::render
