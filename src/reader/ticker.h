// The line of text running along the bottom: a 97-character window of TickerText, moved by
// tickerSpeed pixels per frame, coloured by the codes {W} {R} {G} {B} {D} {Y} {P} {C}.
#pragma once

#include <string_view>

#include "render/framebuffer.h"

namespace korvane::reader {

constexpr int TICKER_WINDOW = 97;  // characters drawn per frame
constexpr int TICKER_Y = 569;      // glyph rows 569..580
constexpr int TICKER_PITCH = 8;
constexpr int TICKER_CLIP_LEFT = 24;
constexpr int TICKER_CLIP_RIGHT = 753;
constexpr int TICKER_CLIP_TOP = 0;
constexpr int TICKER_CLIP_BOTTOM = render::SCREEN_HEIGHT;
constexpr int TICKER_SPEED_LIMIT = 5;

// The variant (1..8) of the colour code that starts at text[at], or 0 when none starts there
// (also when fewer than three characters are left).
int tickerCodeAt(std::string_view text, size_t at);
// One step faster to the right (1) or to the left (-1), up to TICKER_SPEED_LIMIT either way.
void changeTickerSpeed(int step);
// Draws this frame's window and moves the ticker.
void drawTicker();
// Text with an 8-pixel pitch in tickerColour, which the codes change as they are met; a "{" whose
// second-next character is "}" hides itself and the two characters after it.
void drawTickerText(int x, int y, std::string_view text, int clipLeft, int clipRight, int clipTop, int clipBottom);

}  // namespace korvane::reader
