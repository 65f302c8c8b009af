// The program's spine: start-up in its fixed order, the intro, the hand-over and the reader loop.
// Each loop is built from a one-frame step so that tests and the headless renderer can drive it.
#pragma once

#include <cstdint>

constexpr int HANDOVER_PAUSE_MS = 50;
constexpr int READER_FRAME_SLEEP_MS = 1;
constexpr int WHEEL_SETUP_PAUSE_MS = 5;

// Start-up follows programOptions (core/options.h): with no option given, full screen, page 1.
bool startUp();     // everything before the intro; false when the display cannot be opened
bool openScreen();  // false when the display cannot be opened
void handOver();    // after the intro: 50 ms, then tune 1 (muted: the sound switch off instead)
// The reader's frame from the background up to the pointer, bottom to top, without presenting.
void composeReaderFrame();
bool readerFrame(); // one pass of the reader loop; false when Escape or the exit tab ends it
[[noreturn]] void runReader();
[[noreturn]] void runProgram();
