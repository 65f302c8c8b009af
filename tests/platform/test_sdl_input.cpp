// The SDL platform's input as the program sees it: synthetic SDL events through the real event path
// (SDL's dummy video driver), read back through the platform interface.
#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "render/framebuffer.h"

using namespace korvane::platform;

namespace {

// Drives the platform through SDL's own queue: a test pushes a synthetic event, calls takeIn so
// that the platform handles it, then reads the result back with wheelPosition or keyState. The
// display is opened once for the whole suite, so wheel and key state carries over between cases,
// and each case has to measure a change or clear the state first.
class SdlInput : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setCloseRequestExits(false);
        setStartupMode(false, false);
        ASSERT_EQ(openDisplay("KORVANE", korvane::render::SCREEN_WIDTH, korvane::render::SCREEN_HEIGHT), 1) << SDL_GetError();
    }
    // Presenting a blank frame is what makes the platform work through the queued events; without
    // it the readings after a push would still be the old ones.
    static void takeIn() {
        static const std::vector<uint32_t> frame(korvane::render::SCREEN_PIXELS, 0);
        presentFrame(frame.data());
    }
};

SDL_Event wheelEvent(float preciseX, float preciseY, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = 0;
    e.wheel.x = static_cast<Sint32>(preciseX);  // SDL's whole-number step: 0 for a fractional turn
    e.wheel.y = static_cast<Sint32>(preciseY);
    e.wheel.preciseX = preciseX;
    e.wheel.preciseY = preciseY;
    e.wheel.direction = direction;
    return e;
}

TEST_F(SdlInput, TheWheelCountsEachEventByTheSignOfItsPreciseDelta) {
    struct Case {
        const char* name;
        float preciseX, preciseY;
        Uint32 direction;
        int change;
    };
    // Only the sign counts, so 3.0 moves the position by 1, not 3. A flipped direction reverses
    // that sign: -0.5 gives +1.
    const Case cases[] = {
        {"a fractional turn backward", 0.0f, -0.25f, SDL_MOUSEWHEEL_NORMAL, -1},
        {"a fractional turn forward", 0.0f, 0.25f, SDL_MOUSEWHEEL_NORMAL, 1},
        {"a notch backward", 0.0f, -1.0f, SDL_MOUSEWHEEL_NORMAL, -1},
        {"three notches forward in one event", 0.0f, 3.0f, SDL_MOUSEWHEEL_NORMAL, 1},
        {"a fractional turn backward, flipped", 0.0f, -0.5f, SDL_MOUSEWHEEL_FLIPPED, 1},
        {"a purely sideways fractional scroll", 0.3f, 0.0f, SDL_MOUSEWHEEL_NORMAL, 0},
    };
    setWheel(1, 0);
    for (const Case& c : cases) {
        const int before = wheelPosition();
        SDL_Event e = wheelEvent(c.preciseX, c.preciseY, c.direction);
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        takeIn();
        EXPECT_EQ(wheelPosition() - before, c.change) << c.name;
    }
}

TEST_F(SdlInput, PageKeysReachTheProgramUnderTheirKeyCodes) {
    struct Case {
        SDL_Keycode key;
        int virtualKey;
    };
    const Case cases[] = {{SDLK_PAGEUP, VK_PRIOR}, {SDLK_PAGEDOWN, VK_NEXT}, {SDLK_HOME, VK_HOME},
                          {SDLK_END, VK_END},      {SDLK_TAB, VK_TAB},       {SDLK_LSHIFT, VK_SHIFT},
                          {SDLK_RSHIFT, VK_SHIFT}};
    for (const Case& c : cases) {
        keyState(c.virtualKey);  // clears what an earlier case left
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.state = SDL_PRESSED;
        e.key.keysym.sym = c.key;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        takeIn();
        // The high bit says the key is down, the low bit that it was pressed since the last read.
        // The cast keeps just these 16 bits, so a sign-extended result still compares equal.
        EXPECT_EQ(static_cast<uint16_t>(keyState(c.virtualKey)), 0x8001u) << SDL_GetKeyName(c.key);
        e.type = SDL_KEYUP;
        e.key.state = SDL_RELEASED;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
        takeIn();
        // Zero needs both bits gone: the release clears the high one, and the read above has
        // already used up the low one.
        EXPECT_EQ(keyState(c.virtualKey), 0) << SDL_GetKeyName(c.key);
    }
}

}  // namespace
