/*
 * Answers the platform and player calls from memory, without a window, a sound device or real
 * time. One FakeState holds everything: the fake-prefixed functions set it up and read it back,
 * while the platform functions act on it. Input passes through two stages, since pushed or
 * scheduled events wait in a queue until takeIn, which openDisplay, presentFrame and fakeTakeIn
 * call. The clock stands still between frames; presentFrame moves it on by a fixed amount.
 */
#include "platform/fake/fake_platform.h"

#include <cstdlib>
#include <map>

#include "platform/players.h"

namespace korvane::platform {

namespace {

struct FakeState {
    bool displayAvailable = true;
    bool displayOpen = false;
    double clock = 0.0;
    TimeOfDay timeOfDay = {12, 34, 56};
    InputState input;
    // Keyed by frame number; events with the same key keep the order they were scheduled in.
    std::multimap<int, InputEvent> scheduled;
    int framesPresented = 0;
    int frameWidth = 0, frameHeight = 0;  // as openDisplay was given them
    std::vector<uint32_t> lastFrame;      // frame-sized and black once the display is open
    std::function<void(int, const uint32_t*)> onPresent;
    bool pointerVisible = true;
    FakeDisplayMode mode;
    int pausedMs = 0;
    std::vector<std::string> playerCalls;
    std::function<void(const FakePlayerCall&)> onPlayerCall;
    std::function<void(int)> onPause;
};

// Built on first use, so it is ready even for a call made during static initialisation.
FakeState& state() {
    static FakeState s;
    return s;
}

// The hook runs before the call is logged, so fakePlayerCalls read inside it ends with the
// previous call.
void tellPlayerCall(FakePlayerCall::Kind kind, const uint8_t* image, uint32_t size, int argument) {
    if (state().onPlayerCall) state().onPlayerCall({kind, image, size, argument});
}

// Moves the events scheduled for frames up to `frame` into the pending queue.
void releaseScheduled(int frame) {
    auto& s = state();
    // The first event later than `frame`: with frame 3, events for 1, 2 and 3 go out and one for 4
    // stays.
    auto end = s.scheduled.upper_bound(frame);
    for (auto it = s.scheduled.begin(); it != end; ++it) s.input.push(it->second);
    s.scheduled.erase(s.scheduled.begin(), end);
}

}  // namespace

// Drops the hooks, the scheduled events and the player log along with the rest.
void fakeReset() { state() = FakeState{}; }
void fakeSetDisplayAvailable(bool available) { state().displayAvailable = available; }
void fakeSetClock(double seconds) { state().clock = seconds; }
void fakeSetTimeOfDay(TimeOfDay time) { state().timeOfDay = time; }
void fakePush(const InputEvent& event) { state().input.push(event); }
void fakeSchedule(int frame, const InputEvent& event) { state().scheduled.emplace(frame, event); }
void fakeTakeIn() { state().input.takeIn(); }
InputState fakeInput() { return state().input; }
void fakeSetInput(const InputState& input) { state().input = input; }
int fakeFramesPresented() { return state().framesPresented; }
// Refers to the live buffer, which the next presentFrame overwrites; copy it to compare two
// frames.
const std::vector<uint32_t>& fakeLastFrame() { return state().lastFrame; }
void fakeOnPresent(std::function<void(int, const uint32_t*)> hook) { state().onPresent = std::move(hook); }
bool fakeSystemPointerVisible() { return state().pointerVisible; }
int fakePausedMilliseconds() { return state().pausedMs; }
const std::vector<std::string>& fakePlayerCalls() { return state().playerCalls; }
void fakeClearPlayerCalls() { state().playerCalls.clear(); }
void fakeOnPlayerCall(std::function<void(const FakePlayerCall&)> hook) { state().onPlayerCall = std::move(hook); }
void fakeOnPause(std::function<void(int)> hook) { state().onPause = std::move(hook); }
int fakeScheduledLeft() { return static_cast<int>(state().scheduled.size()); }

const FakeDisplayMode& fakeDisplayMode() { return state().mode; }

void setCloseRequestExits(bool exits) { state().mode.closeRequestExits = exits; }
void setStartupMode(bool askQuestion, bool windowed) {
    state().mode.askQuestion = askQuestion;
    state().mode.windowed = windowed;
}
void setWindowScale(int scale) { state().mode.windowScale = scale; }

int openDisplay(const char*, int width, int height) {
    auto& s = state();
    if (!s.displayAvailable) return 0;
    s.displayOpen = true;
    s.frameWidth = width;
    s.frameHeight = height;
    s.lastFrame.assign(static_cast<size_t>(width) * height, 0);
    // Events for frame 1 or earlier are taken in here, so they can be read before anything is
    // presented.
    releaseScheduled(1);
    s.input.takeIn();
    return 1;
}

void showSystemPointer(bool visible) { state().pointerVisible = visible; }

// The order matters to the hook: the count is already raised (1 for the first frame) and the frame
// stored, but the clock still shows the time the frame was composed at. Events the hook pushes, or
// schedules for the next frame, are taken in before this call returns.
int presentFrame(const uint32_t* frame) {
    auto& s = state();
    ++s.framesPresented;
    s.lastFrame.assign(frame, frame + static_cast<size_t>(s.frameWidth) * s.frameHeight);
    if (s.onPresent) s.onPresent(s.framesPresented, frame);
    s.clock += FAKE_FRAME_SECONDS;
    releaseScheduled(s.framesPresented + 1);
    s.input.takeIn();
    return 1;
}

int mouseX() { return state().input.mouseX(); }
int mouseY() { return state().input.mouseY(); }
int mouseLeftDown() { return state().input.leftDown(); }
void setWheel(int step, int position) { state().input.setWheel(step, position); }
int wheelPosition() { return state().input.wheelPosition(); }
int16_t keyState(int virtualKey) { return state().input.query(virtualKey); }
double clockSeconds() { return state().clock; }
TimeOfDay localTimeOfDay() { return state().timeOfDay; }
// Only adds up the time asked for, without waiting or moving the clock; a hook can do that through
// fakeSetClock.
void pauseMilliseconds(int ms) {
    state().pausedMs += ms;
    if (state().onPause) state().onPause(ms);
}
// Ends at once, without running destructors or atexit handlers. Only the low byte of the status is
// kept: 256 becomes 0, -1 becomes 255.
void endProcess(int status) { std::_Exit(status & 0xFF); }

int playModule(const uint8_t* image, uint32_t size, int source) {
    tellPlayerCall(FakePlayerCall::Kind::PlayModule, image, size, source);
    // Logged as a stop, though the hook has already seen it as an ordinary PlayModule call.
    if (!image || source != 1) {
        state().playerCalls.push_back("playModule stop");
        return 0;
    }
    state().playerCalls.push_back("playModule " + std::to_string(source) + " " + std::to_string(size));
    return 1;
}

void startSidTune(const uint8_t* image, uint32_t size, int songSelector) {
    tellPlayerCall(FakePlayerCall::Kind::StartSidTune, image, size, songSelector);
    state().playerCalls.push_back("startSidTune " + std::to_string(size) + " " + std::to_string(songSelector));
}
void resumeSidTune() {
    tellPlayerCall(FakePlayerCall::Kind::ResumeSidTune, nullptr, 0, 0);
    state().playerCalls.push_back("resumeSidTune");
}
// Appears in the log only; onPlayerCall is not told.
void warmUpSidPlayer() { state().playerCalls.push_back("warmUpSidPlayer"); }
void stopSidTune() {
    tellPlayerCall(FakePlayerCall::Kind::StopSidTune, nullptr, 0, 0);
    state().playerCalls.push_back("stopSidTune");
}

}  // namespace korvane::platform
