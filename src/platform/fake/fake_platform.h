// Controls of the fake platform: scripted input per frame, a clock that advances 1/60 s per
// presented frame, a fixed time of day and the presented frames kept in memory. Used by the unit
// tests and by korvane-shot.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/input_state.h"
#include "platform/platform.h"

namespace korvane::platform {

constexpr double FAKE_FRAME_SECONDS = 1.0 / 60.0;

void fakeReset();                               // a fresh platform: no display opened, nothing scheduled
void fakeSetDisplayAvailable(bool available);   // openDisplay then returns 0
void fakeSetClock(double seconds);
void fakeSetTimeOfDay(TimeOfDay time);
void fakePush(const InputEvent& event);         // taken in by the next presentFrame
void fakeSchedule(int frame, const InputEvent& event);  // in force when frame `frame` (1-based) is composed
void fakeTakeIn();                              // takes in pending events now, as a presentFrame would
// The input as it stands (pending events, key states and their latches, mouse, wheel), and put
// back: for a test that runs one frame two ways from the same input.
InputState fakeInput();
void fakeSetInput(const InputState& input);

int fakeFramesPresented();
// A copy of the last presented frame, of the size openDisplay was given (empty before it).
const std::vector<uint32_t>& fakeLastFrame();
void fakeOnPresent(std::function<void(int frame, const uint32_t* pixels)> hook);
bool fakeSystemPointerVisible();
// What start-up asked of the display before opening it.
struct FakeDisplayMode {
    bool closeRequestExits = true;
    bool askQuestion = true;
    bool windowed = false;
    int windowScale = 0;
};
const FakeDisplayMode& fakeDisplayMode();
int fakePausedMilliseconds();                   // sum of all pauses asked for

// The players' calls, in order, e.g. "playModule 1 141278", "playModule stop", "startSidTune 2",
// "resumeSidTune", "stopSidTune", "warmUpSidPlayer".
const std::vector<std::string>& fakePlayerCalls();
void fakeClearPlayerCalls();

// One call of the players, as the program made it (the image is the program's own, not a copy).
struct FakePlayerCall {
    enum class Kind { PlayModule, StartSidTune, ResumeSidTune, StopSidTune } kind;
    const uint8_t* image = nullptr;
    uint32_t size = 0;
    int argument = 0;  // playModule's source, startSidTune's song selector
};
// Called with each player call as it is made, besides the record above (korvane-shot's sound).
void fakeOnPlayerCall(std::function<void(const FakePlayerCall&)> hook);
// Called with each pause as it is asked for, besides the sum above.
void fakeOnPause(std::function<void(int ms)> hook);
// Scripted events not yet taken in.
int fakeScheduledLeft();

}  // namespace korvane::platform
