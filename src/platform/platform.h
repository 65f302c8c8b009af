// The platform layer: display window, mouse, keys, clock, time of day, pauses and the process exit.
// Three implementations exist: the SDL2 one (src/platform/sdl) for the program, the fake one
// (src/platform/fake) for tests and the headless renderer, and the browser's (src/platform/web) for
// the web edition. A program picks one at link time.
#pragma once

#include <cstdint>

namespace korvane::platform {

// Windows virtual-key codes, the key codes the program polls with keyState.
constexpr int VK_TAB = 0x09;
constexpr int VK_SHIFT = 0x10;  // either Shift key
constexpr int VK_ESCAPE = 27;
constexpr int VK_PRIOR = 0x21;  // Page Up
constexpr int VK_NEXT = 0x22;   // Page Down
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 37;
constexpr int VK_UP = 38;
constexpr int VK_RIGHT = 39;
constexpr int VK_DOWN = 40;
constexpr int VK_J = 0x4A;
constexpr int VK_Q = 0x51;
constexpr int VK_X = 0x58;

// Start-up, in this order.
void setCloseRequestExits(bool exits);                 // false: window close and Alt+F4 never end the program
// false, false: full screen, no question asked. The interface keeps askQuestion, but start-up always
// passes false and no platform ever asks the user how to open the display, so none reads it.
void setStartupMode(bool askQuestion, bool windowed);
// In windowed mode: the window shows the frame at this whole scale (the frame's size times 1, 2 or 3); 0
// takes the largest that fits the desktop. Ignored in full screen.
void setWindowScale(int scale);
// Opens the display for frames of width x height pixels, the size of every frame presentFrame is
// given from then on. 1 on success, 0 when no real display can be had.
int openDisplay(const char* title, int width, int height);
void showSystemPointer(bool visible);                  // false hides it for the rest of the run

// Takes in the pending window events, then shows the frame (the size openDisplay was given,
// 0x00RRGGBB, row-major from the top row) in step with the display's refresh. Returns 0 when the
// frame could not be written, else 1.
int presentFrame(const uint32_t* frame);

// Mouse state as of the last presentFrame, in frame pixels (0..width - 1, 0..height - 1).
int mouseX();
int mouseY();
int mouseLeftDown();
void setWheel(int step, int position);
int wheelPosition();

// The 16-bit asynchronous key state: bit 15 down now, bit 0 pressed since the previous query of this
// key (cleared by every query).
int16_t keyState(int virtualKey);
constexpr int16_t KEY_DOWN_NOW = static_cast<int16_t>(0x8000);
constexpr int16_t KEY_PRESSED_SINCE = 0x0001;
// keyState of a key that is down and was pressed since the last query: the one value that counts as
// a new press of Escape.
constexpr int16_t ESCAPE_PRESSED = static_cast<int16_t>(0x8001);

// The program's three tests of a key state, each exactly as its rule reads.
// Escape counts only as a new press: the state is ESCAPE_PRESSED, not merely down (0x8000).
constexpr bool isEscapePress(int16_t state) { return state == ESCAPE_PRESSED; }
// An arrow key counts when its state is not 0: down now, or pressed and let go since the last query.
constexpr bool arrowKeyCounts(int16_t state) { return state != 0; }
// J, Q and X count together when the AND of their three states, each widened to 32 bits with its
// sign, is not 0 (in practice: all three held down at once).
constexpr bool hiddenKeysTogether(int32_t j, int32_t q, int32_t x) { return (j & q & x) != 0; }
// The two bits on their own, for the other keys.
constexpr bool keyIsDown(int16_t state) { return (state & KEY_DOWN_NOW) != 0; }
constexpr bool keyWasPressed(int16_t state) { return (state & KEY_PRESSED_SINCE) != 0; }

double clockSeconds();  // monotonic, arbitrary origin

struct TimeOfDay {
    int hours;
    int minutes;
    int seconds;
};
TimeOfDay localTimeOfDay();

void pauseMilliseconds(int ms);
[[noreturn]] void endProcess(int status);

// The status the program ends with when its display goes away while it runs (the X server ended or
// the connection broke): the music stops and the process ends at once, as at every exit.
constexpr int DISPLAY_LOST_STATUS = 1;

}  // namespace korvane::platform
