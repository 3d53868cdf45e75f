// One frame's keys from what was held and the key-down events in between: taps
// that are over before the frame count once, held keys behave as held, and each
// press acts once however often a frame asks.
#include "platform/InputSnapshot.h"
#include "platform/Keyboard.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

using platform::InputSnapshot;
using platform::Key;
using platform::KeyBit;
using platform::KeyBits;

TEST(InputSnapshot, KeyIsDownWhenHeldOrPressedSinceTheLastFrame)
{
    const KeyBits h = KeyBit(Key::H);
    struct Case {
        const char* name;
        KeyBits heldBefore, heldNow, downEvents;
        bool down, pressed;
    };
    const Case cases[] = {
        {"tap: down and up again between frames", 0, 0, h, true, true},
        {"newly held, with its event", 0, h, h, true, true},
        {"newly held, seen only as held", 0, h, 0, true, true},
        {"still held", h, h, 0, true, false},
        {"released and pressed again between frames", h, h, h, true, true},
        {"released", h, 0, 0, false, false},
        {"untouched", 0, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InputSnapshot before;
        before.held = c.heldBefore;
        InputSnapshot now = InputSnapshot::Next(before, c.heldNow, c.downEvents);
        EXPECT_EQ(now.IsDown(Key::H), c.down);
        EXPECT_FALSE(now.IsDown(Key::V));
        EXPECT_EQ(now.TakePress(Key::H), c.pressed);
        EXPECT_FALSE(now.TakePress(Key::H)) << "a press acts once";
        EXPECT_EQ(now.IsDown(Key::H), c.down) << "taking a press leaves the key down for the frame";
    }
}

TEST(InputSnapshot, EachFrameSeesThePressesSinceTheOneBeforeOnly)
{
    testsupport::ScriptedKeyboard keys;
    keys.Tap(Key::H);
    keys.Tap(Key::F);
    keys.Press(Key::A);
    platform::NextInputFrame();
    EXPECT_TRUE(platform::IsKeyDown(Key::H));
    EXPECT_TRUE(platform::TakeKeyPress(Key::F));
    EXPECT_TRUE(platform::TakeKeyPress(Key::H));
    EXPECT_TRUE(platform::IsKeyDown(Key::A));

    platform::NextInputFrame();
    EXPECT_FALSE(platform::IsKeyDown(Key::H));
    EXPECT_FALSE(platform::TakeKeyPress(Key::F));
    EXPECT_TRUE(platform::IsKeyDown(Key::A));
    EXPECT_FALSE(platform::TakeKeyPress(Key::A));

    // A fresh keyboard starts from nothing held: its held key is a new press.
    testsupport::ScriptedKeyboard other;
    other.Press(Key::A);
    platform::NextInputFrame();
    EXPECT_TRUE(platform::TakeKeyPress(Key::A));
}

// The end of a pause sets the keys held then aside: each stays out of the
// snapshot until it is let go, or pressed anew without being seen up.
TEST(InputSnapshot, KeysSetAsideStayOutUntilLetGoOrPressedAnew)
{
    testsupport::ScriptedKeyboard keys;
    keys.Press(Key::Left);
    keys.Press(Key::R);
    platform::NextInputFrame();
    platform::IgnoreHeldKeys();
    keys.Tap(Key::H); // a tap after the pause counts as ever
    platform::NextInputFrame();
    EXPECT_FALSE(platform::IsKeyDown(Key::Left));
    EXPECT_FALSE(platform::IsKeyDown(Key::R));
    EXPECT_TRUE(platform::TakeKeyPress(Key::H));

    keys.Release(Key::Left);
    keys.Tap(Key::R); // released and pressed again between two frames
    platform::NextInputFrame();
    EXPECT_TRUE(platform::TakeKeyPress(Key::R));
    keys.Press(Key::Left);
    platform::NextInputFrame();
    EXPECT_TRUE(platform::TakeKeyPress(Key::Left));
    EXPECT_TRUE(platform::IsKeyDown(Key::R));
}
