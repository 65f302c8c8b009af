// The program's spine: start-up in its fixed order, the intro's loop, the hand-over and the reader's
// loop. Each loop is built from a one-frame step so that tests, the headless renderer and the
// browser's animation frames can drive it.
//
// Both screens' loops live here, side by side; what they draw does not. Each screen composes its
// own frame (composeIntroFrame in intro/, composeReaderFrame in reader/); a loop's step tests the
// exits, composes, presents and paces, and the loop starts and stops what lasts for its screen's
// whole run (the intro's SID tune). Why in the core: the two screens never include each other and
// meet only here, where one loop ends and the next begins, so the exits and the hand-over between
// them are written in one place, and the desktop loop, the headless renderer and the browser all
// drive the same one-frame steps.
#pragma once

#include <cstdint>

namespace korvane::core {

constexpr int HANDOVER_PAUSE_MS = 50;
constexpr int READER_FRAME_SLEEP_MS = 1;
constexpr int WHEEL_SETUP_PAUSE_MS = 5;

// Start-up follows programOptions (core/options.h): with no option given, full screen, page 1.
bool startUp();     // everything before the intro; false when the display cannot be opened
bool openScreen();  // false when the display cannot be opened
// The web edition starts before the reader's data has arrived (content/assets.h); once it has been
// taken, this takes the start-up steps that read it: the colour variants, the background and the
// page the reader opens on.
void finishStartUpWithReaderData();

// The intro's loop.
void beginIntro(bool withTune = true);  // a fresh scene on a black frame; starts the SID tune (unless muted)
bool introFrame();  // one pass of the intro loop; false when Escape or the left button ends it
void endIntro();    // stops the SID tune
void runIntro(bool withTune = true);    // beginIntro, introFrame until it ends, endIntro

void handOver();    // after the intro: 50 ms, then tune 1 (muted: the sound switch off instead)
void startReaderSound();  // the hand-over's second half, for a caller that waits the 50 ms itself
bool readerFrame(); // one pass of the reader loop; false when Escape or the exit tab ends it
// What runs between two reader frames, after the exits are tested and before the frame is
// composed (the preview's reload of the issue folder); none with no option given.
void setBetweenReaderFrames(void (*step)());
[[noreturn]] void runReader();
[[noreturn]] void runProgram();

}  // namespace korvane::core
