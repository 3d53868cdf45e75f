// A lap played back stands in for the player's keys; the pause and its
// menu's keys it may hold (laps kept by older games did) never reach the game,
// whatever else would let them through.
#include "gameplay/LapPlayback.h"

#include <gtest/gtest.h>

using platform::Key;
using platform::KeyBit;

TEST(LapPlayback, TheRecordingsMenuKeysNeverReachTheGame)
{
    const platform::KeyBits menu = KeyBit(Key::P) | KeyBit(Key::Enter) | KeyBit(Key::Start);
    LapRecording lap;
    for (platform::KeyBits pressed : {menu | KeyBit(Key::Left), platform::KeyBits{0}}) {
        LapRecording::Frame frame;
        frame.frameMs = 16.0f;
        frame.held = menu | KeyBit(Key::Left);
        frame.pressed = pressed;
        lap.frames.push_back(frame);
    }
    LapPlayback playback(lap);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(playback.NextFrame());
        platform::NextInputFrame();
        for (Key key : {Key::P, Key::Enter, Key::Start}) {
            EXPECT_FALSE(platform::IsKeyDown(key));
            EXPECT_FALSE(platform::TakeKeyPress(key));
        }
        EXPECT_TRUE(platform::IsKeyDown(Key::Left)) << "the race's own keys come through";
    }
}
