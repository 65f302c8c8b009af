// Key states, the left button and the wheel as the program polls them, on the fake platform
// (which shares the event handling with the SDL platform).
#include <gtest/gtest.h>

#include <vector>

#include "platform/fake/fake_platform.h"
#include "render/framebuffer.h"

using namespace korvane::platform;
using namespace korvane::render;

namespace {

using Kind = InputEvent::Kind;
const std::vector<uint32_t> BLACK_FRAME(SCREEN_PIXELS, 0);

// Tests push events, call this and then query, because queued events reach the key, button and
// wheel state as part of presenting a frame. The pixels are not looked at here; they only have to
// fill a whole frame.
void present() { presentFrame(BLACK_FRAME.data()); }

struct KeyCase {
    const char* name;
    std::vector<InputEvent> before;  // events taken in before the first query
    // Bit 15 says the key is down now and bit 0 that it was newly pressed. Bit 15 is the sign bit,
    // so 0x8000 and 0x8001 are negative here, and the cases need a cast because those literals do
    // not fit int16_t inside braces.
    int16_t first;                   // first query
    int16_t second;                  // a second query right after
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class KeyStateRules : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyStateRules, QueryGivesStateAndClearsThePressedBit) {
    fakeReset();
    ASSERT_EQ(openDisplay("KORVANE", SCREEN_WIDTH, SCREEN_HEIGHT), 1);
    for (const InputEvent& e : GetParam().before) fakePush(e);
    present();
    EXPECT_EQ(keyState(VK_ESCAPE), GetParam().first);
    // No frame is presented between the two queries, so any difference comes from the first query
    // itself: 0x8001 becomes 0x8000 and 0x0001 becomes 0, while the down bit stays.
    EXPECT_EQ(keyState(VK_ESCAPE), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KeyStateRules,
    ::testing::Values(
        KeyCase{"untouched", {}, 0, 0},
        KeyCase{"newly pressed and held", {{Kind::KeyDown, VK_ESCAPE}}, static_cast<int16_t>(0x8001),
                static_cast<int16_t>(0x8000)},
        KeyCase{"tap between two queries", {{Kind::KeyDown, VK_ESCAPE}, {Kind::KeyUp, VK_ESCAPE}}, 0x0001, 0},
        KeyCase{"auto-repeat does not count as a press",
                {{Kind::KeyDown, VK_ESCAPE, 0, true}}, static_cast<int16_t>(0x8000), static_cast<int16_t>(0x8000)},
        KeyCase{"other keys leave it alone", {{Kind::KeyDown, VK_LEFT}}, 0, 0}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
        std::string name = info.param.name;
        // GoogleTest accepts only letters, digits and underscores in a parameter name, and names
        // must be unique. The cast matters because isalnum is undefined for negative char values.
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(KeyState, HeldFromAnEarlierQueryReadsDownOnly) {
    fakeReset();
    openDisplay("KORVANE", SCREEN_WIDTH, SCREEN_HEIGHT);
    fakePush({Kind::KeyDown, VK_UP});
    present();
    EXPECT_EQ(keyState(VK_UP), static_cast<int16_t>(0x8001));
    // A frame without new events keeps the key down, but the press was already used up by the
    // query above, so only 0x8000 is left.
    present();
    EXPECT_EQ(keyState(VK_UP), static_cast<int16_t>(0x8000));
    fakePush({Kind::KeyUp, VK_UP});
    present();
    EXPECT_EQ(keyState(VK_UP), 0);
    EXPECT_EQ(keyState(1000), 0) << "a code outside the table reads as never pressed";
}

// The three tests of a key state over the four states a key can read: only a new press of
// Escape counts, any state but 0 counts for an arrow, J, Q and X count when their sign-extended
// AND is not 0 (two of them down and one tapped do not).
TEST(KeyState, TheThreeTestsReadTheStatesAsTheirRulesSay) {
    const int16_t UP = 0, TAPPED = 0x0001, HELD = static_cast<int16_t>(0x8000), PRESSED = static_cast<int16_t>(0x8001);
    const struct {
        int16_t state;
        bool escape, arrow, down, pressed;
    } cases[] = {{UP, false, false, false, false},
                 {TAPPED, false, true, false, true},
                 {HELD, false, true, true, false},
                 {PRESSED, true, true, true, true}};
    for (const auto& c : cases) {
        EXPECT_EQ(isEscapePress(c.state), c.escape) << c.state;
        EXPECT_EQ(arrowKeyCounts(c.state), c.arrow) << c.state;
        EXPECT_EQ(keyIsDown(c.state), c.down) << c.state;
        EXPECT_EQ(keyWasPressed(c.state), c.pressed) << c.state;
    }
    // The states are combined bit by bit: TAPPED, TAPPED and PRESSED share bit 0 and count,
    // whereas HELD, HELD and TAPPED give 0x8000 & 0x0001 = 0 and do not.
    const struct {
        int16_t j, q, x;
        bool together;
    } triples[] = {{HELD, HELD, HELD, true},     {PRESSED, HELD, PRESSED, true}, {TAPPED, TAPPED, PRESSED, true},
                   {HELD, HELD, TAPPED, false},  {HELD, HELD, UP, false},        {PRESSED, PRESSED, UP, false}};
    for (const auto& t : triples)
        EXPECT_EQ(hiddenKeysTogether(t.j, t.q, t.x), t.together) << t.j << " " << t.q << " " << t.x;
}

// The first frame takes the move and the press, then stops before the release, since a second
// button change in one frame would hide the click from a polling program. The second frame takes
// the release and the key behind it, so the order of the queue is kept.
TEST(LeftButton, PressAndReleaseWithinOneFrameIsHeldForOneFrame) {
    fakeReset();
    openDisplay("KORVANE", SCREEN_WIDTH, SCREEN_HEIGHT);
    EXPECT_EQ(mouseLeftDown(), 0);
    EXPECT_EQ(mouseX(), 0);
    EXPECT_EQ(mouseY(), 0);
    fakePush({Kind::MouseMove, 351, 1});
    fakePush({Kind::ButtonDown});
    fakePush({Kind::ButtonUp});
    fakePush({Kind::KeyDown, VK_DOWN});
    present();
    EXPECT_EQ(mouseLeftDown(), 1);
    EXPECT_EQ(mouseX(), 351);
    EXPECT_EQ(mouseY(), 1);
    EXPECT_EQ(keyState(VK_DOWN), 0) << "events after the button's change wait for the next frame";
    present();
    EXPECT_EQ(mouseLeftDown(), 0);
    EXPECT_EQ(keyState(VK_DOWN), static_cast<int16_t>(0x8001));
}

TEST(Wheel, OneStepPerEventWhateverItsSize) {
    fakeReset();
    openDisplay("KORVANE", SCREEN_WIDTH, SCREEN_HEIGHT);
    // The first argument is the step per event and the second the starting count.
    setWheel(1, 0);
    fakePush({Kind::Wheel, 1});
    fakePush({Kind::Wheel, 3});
    fakePush({Kind::Wheel, 120});
    present();
    EXPECT_EQ(wheelPosition(), 3) << "three forward notches add up";
    fakePush({Kind::Wheel, -7});
    fakePush({Kind::Wheel, 0});
    // From 3, the delta -7 takes one step back to 2 and the zero delta one step forward to 3.
    present();
    EXPECT_EQ(wheelPosition(), 3) << "a zero delta counts as forward";
    setWheel(2, 10);
    fakePush({Kind::Wheel, -1});
    present();
    EXPECT_EQ(wheelPosition(), 8) << "the step is the size of a move";
}

TEST(Wheel, CountWrapsInsteadOfOverflowing) {
    fakeReset();
    openDisplay("KORVANE", SCREEN_WIDTH, SCREEN_HEIGHT);
    setWheel(1, 2147483647);
    fakePush({Kind::Wheel, 1});
    present();
    // The lowest int is written as a subtraction because 2147483648 does not fit an int, so
    // negating it would not give an int constant.
    EXPECT_EQ(wheelPosition(), -2147483647 - 1);
}

}  // namespace
