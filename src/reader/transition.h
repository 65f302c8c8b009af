// The page change: black rows slide in from the top and bottom of the text area like two
// interleaved blinds, the new page is loaded when they meet, then they slide back out.
#pragma once

namespace korvane::reader {

constexpr int TRANSITION_IDLE = 0;
constexpr int TRANSITION_CLOSING = 1;
constexpr int TRANSITION_OPENING = 2;
constexpr int BLIND_STEP = 8;  // rows per frame

// Starts a transition to the page the menu has just set in currentPage (only while idle: the
// caller checks); the page is loaded at the closed moment.
void startTransition();
// Paints the blinds for the current height over the page text, then advances the state.
void drawTransition();
// Whether this frame's drawTransition (not yet called) paints the given screen row black across
// the whole text viewport. The page viewer leaves such rows out.
bool transitionCoversRow(int row);

}  // namespace korvane::reader
