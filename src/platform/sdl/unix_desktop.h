// What the SDL platform adds on a Unix desktop, beside SDL: the ends a signal or a vanished
// window asks for, made the way the program's other ends are. On Windows these do nothing.
#pragma once

namespace korvane::platform {

// SIGINT and SIGTERM end the program with the music faded out and the usual statuses (130, 143).
// The handler only notes the signal; endIfSignalled, which the main thread calls at every frame
// and pause, ends the process. Should the main thread not come there within a second, the signal
// ends the process on its own. A signal the program was started with ignored stays ignored.
void endOnSignalsWithFade();
void endIfSignalled();

// Once the X window is up: an X error about a window or drawable that has gone (the program's
// window destroyed from outside) ends the program as a lost display does, with its one line and
// status 1, instead of Xlib's report and exit.
void endOnLostXWindow();

// The one line the program writes when its display goes away while it runs; written once, however
// many of its connections to the display were lost.
void sayDisplayLost();

}  // namespace korvane::platform
