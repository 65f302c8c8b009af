/*
 * Turns queued input events into key, mouse and wheel state to be polled. takeIn passes events in
 * order to apply, which updates the state; query reads one key and clears its latch.
 */
#include "platform/input_state.h"

namespace korvane::platform {

namespace {
bool validKey(int virtualKey) { return virtualKey >= 0 && virtualKey < 256; }
}  // namespace

void InputState::takeIn() {
    bool buttonChanged = false;
    while (!pending_.empty()) {
        const InputEvent& event = pending_.front();
        bool isButton = event.kind == InputEvent::Kind::ButtonDown || event.kind == InputEvent::Kind::ButtonUp;
        if (isButton) {
            const bool down = event.kind == InputEvent::Kind::ButtonDown;
            if (down != leftDown_) {
                // A second button change waits, with everything behind it, for the next call: from
                // up, a queued down and up show as down after one call and up after the next.
                if (buttonChanged) break;
                buttonChanged = true;
            }
        }
        apply(event);
        pending_.pop_front();
    }
}

void InputState::apply(const InputEvent& event) {
    switch (event.kind) {
    case InputEvent::Kind::KeyDown:
        if (!validKey(event.a)) return;
        down_[event.a] = true;
        // KeyUp leaves this latch set, so a tap that ends before the next query is still reported.
        if (!event.repeat) pressedSinceQuery_[event.a] = true;
        return;
    case InputEvent::Kind::KeyUp:
        if (!validKey(event.a)) return;
        down_[event.a] = false;
        return;
    case InputEvent::Kind::MouseMove:
        mouseX_ = event.a;
        mouseY_ = event.b;
        return;
    case InputEvent::Kind::ButtonDown:
        leftDown_ = true;
        return;
    case InputEvent::Kind::ButtonUp:
        leftDown_ = false;
        return;
    case InputEvent::Kind::Wheel:
        // One step per event in its direction, whatever the event's size; forward (>= 0) is up.
        if (event.a >= 0)
            wheel_ += wheelStep_;
        else
            wheel_ -= wheelStep_;
        return;
    }
}

int16_t InputState::query(int virtualKey) {
    if (!validKey(virtualKey)) return 0;
    // A held key sets the sign bit, making the result negative; a tap already released gives 1,
    // then 0.
    uint16_t state = (down_[virtualKey] ? 0x8000u : 0u) | (pressedSinceQuery_[virtualKey] ? 1u : 0u);
    pressedSinceQuery_[virtualKey] = false;
    return static_cast<int16_t>(state);
}

}  // namespace korvane::platform
