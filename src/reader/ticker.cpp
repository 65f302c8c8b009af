/*
 * Each frame draws a window cut from TickerText and then moves it, so a change of position shows
 * one frame later. The position is a character number (tickerStart) plus a pixel column (tickerX),
 * and tickerX is brought back into 0..8 by stepping tickerStart. Drawing changes only
 * tickerColour, which starts each frame from tickerBaseColour, the colour carried over from codes
 * that have left the window.
 */
#include "reader/ticker.h"

#include <algorithm>

#include "content/content.h"
#include "reader/reader_state.h"
#include "render/glyph_text.h"

namespace korvane::reader {

namespace {

// The variant of each code letter of TICKER_CODE_LETTERS, in the order they are tried.
constexpr int CODE_VARIANTS[8] = {render::VARIANT_WHITE,  render::VARIANT_RED,    render::VARIANT_GREEN,  render::VARIANT_BLUE,
                                  render::VARIANT_GREY,   render::VARIANT_YELLOW, render::VARIANT_PURPLE, render::VARIANT_CYAN};

// Whether a "{" at text[at] hides itself and the next two characters.
bool bracePair(std::string_view text, size_t at) { return at + 2 < text.size() && text[at] == '{' && text[at + 2] == '}'; }

}  // namespace

// An unknown letter also gives 0, though drawTickerText still hides its three characters.
int tickerCodeAt(std::string_view text, size_t at) {
    if (!bracePair(text, at)) return 0;
    for (int i = 0; i < 8; ++i)
        if (text[at + 1] == content::TICKER_CODE_LETTERS[i]) return CODE_VARIANTS[i];
    return 0;
}

void drawTickerText(int x, int y, std::string_view text, int clipLeft, int clipRight, int clipTop, int clipBottom) {
    int hidden = 0;
    int pen = x;
    const size_t length = text.size();
    // The pen moves on for hidden characters too, so a code leaves a gap: in "{R}A" drawn at x 0,
    // the A stands at 24.
    for (size_t i = 0; i < length; ++i, pen += TICKER_PITCH) {
        // A code in the last three characters is not tried (position i + 1 <= length - 3).
        if (i + 4 <= length) {
            const int variant = tickerCodeAt(text, i);
            if (variant != 0) reader.tickerColour = variant;
        }
        // A pair met while still hiding starts the count again, so "{{}}" hides all four
        // characters.
        if (bracePair(text, i)) hidden = 3;
        if (hidden <= 0) {
            // The cast keeps bytes from 128 up from turning negative; codes below the first glyph
            // draw glyph 0.
            const int code = static_cast<unsigned char>(text[i]) - render::FIRST_GLYPH_CODE;
            render::drawGlyph(pen, y, (code < 0 ? 0 : code) * render::GLYPH_WIDTH + 1, clipLeft, clipRight, clipTop, clipBottom,
                      reader.tickerColour);
        }
        if (hidden > 0) hidden -= 1;
    }
}

void changeTickerSpeed(int step) {
    reader.tickerSpeed = step < 0 ? std::max(reader.tickerSpeed + step, -TICKER_SPEED_LIMIT)
                                  : std::min(reader.tickerSpeed + step, TICKER_SPEED_LIMIT);
}

void drawTicker() {
    reader.tickerColour = reader.tickerBaseColour;
    const int length = static_cast<int>(content::TickerText.size());
    std::string_view window;
    // Near the end of the text substr returns fewer than 97 characters, so the text runs out to
    // the left with nothing behind it.
    if (reader.tickerStart >= 1 && reader.tickerStart <= length)
        window = std::string_view(content::TickerText).substr(reader.tickerStart - 1, TICKER_WINDOW);
    drawTickerText(reader.tickerX, TICKER_Y, window, TICKER_CLIP_LEFT, TICKER_CLIP_RIGHT, TICKER_CLIP_TOP, TICKER_CLIP_BOTTOM);

    reader.tickerX += reader.tickerSpeed;
    // A code leaving the window on the left sets the colour the window starts in from then on.
    const auto codeAtStart = [&] {
        if (reader.tickerStart < 1) return;
        const int variant = tickerCodeAt(content::TickerText, static_cast<size_t>(reader.tickerStart - 1));
        if (variant != 0) reader.tickerBaseColour = variant;
    };
    // One pitch per frame is enough because the speed limit 5 is below 8: at speed -5, column 0
    // becomes -5 and then 3, one character further on.
    if (reader.tickerSpeed <= 0 && reader.tickerX < 0) {
        codeAtStart();
        reader.tickerStart += 1;
        // Leftwards the ticker passes through the empty window 0 before character 1; rightwards it
        // goes from 1 straight to the last character. With an empty text both ways end at 0.
        if (reader.tickerStart > length) reader.tickerStart = 0;
        reader.tickerX += TICKER_PITCH;
    } else if (reader.tickerSpeed > 0 && reader.tickerX > TICKER_PITCH) {
        codeAtStart();
        reader.tickerStart -= 1;
        if (reader.tickerStart < 1) reader.tickerStart = length;
        reader.tickerX -= TICKER_PITCH;
    }
}

}  // namespace korvane::reader
