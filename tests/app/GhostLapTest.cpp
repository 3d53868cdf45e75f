// The ghost's lap worked out from a recording: it stands where the driven car
// stood at the same lap time, to the bit at every frame's end, long frames and
// the finishing frame included; and working it out leaves the game's input,
// random draws and lights as they were.
#include "app/Application.h"
#include "app/RulesScene.h"
#include "gameplay/GhostLap.h"
#include "gameplay/LapRecorder.h"
#include "lighting/LightRegistry.h"
#include "track/Path.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using platform::Key;
using platform::KeyBit;

class GhostLapTest : public ::testing::Test {
protected:
    static Application& app() { return Application::GetInstance(); }

    RulesScene scene;
    testsupport::ScriptedKeyboard keys;
    testsupport::ScriptedGamepad pad;
    testsupport::ScriptedCursor cursor;
};

// Mostly short frames; now and then one past 100 ms, and one of many steps
// while both ways are steered at the left edge, where the steps' clamps count.
// The last metres are crossed in frames of several steps.
double FrameMs(int i, float toGo)
{
    if (toGo < 8.0f)
        return 450.0;
    if (i == 300)
        return 1750.0;
    if (i % 61 == 0)
        return 240.0 + i % 7;
    static const double kTimes[] = {16.6667, 33.3, 7.25, 41.0};
    return kTimes[i % 4];
}

} // namespace

TEST_F(GhostLapTest, StandsWhereTheDrivenCarStoodAtEveryFrameEnd)
{
    Application& a = app();
    scene.Build(ParticleSystemSettings{});
    a.rain = nullptr; // the car's line owes nothing to the rain
    a.lap.ms = 0.0;
    struct Stood {
        double lapMs;
        GhostLap::Pose pose;
    };
    std::vector<Stood> driven;
    LapRecorder recorder(LapRecorder::StartOf(a.isDay, *a.player, *a.cameraController));
    for (int i = 0; !a.finished; ++i) {
        ASSERT_LT(i, 20000) << "the lap never ends";
        keys.ReleaseAll();
        if (i >= 40 && i < 400)
            keys.Press(Key::Left);
        if (i >= 280 && i < 320)
            keys.Press(Key::D);
        pad.move = i >= 500 && i < 900 ? platform::Stick{0.6f, 0.0f} : platform::Stick{};
        if (i == 950)
            keys.Tap(Key::A);
        a.frameTime = FrameMs(i, a.path->TotalLength() - a.player->distance);
        a.Update();
        recorder.CaptureFrame(a.lastUpdateFrameTime);
        driven.push_back(Stood{a.lap.ms, GhostLap::Pose{a.player->distance, a.player->lateralOffset}});
    }
    ASSERT_GT(driven[300].pose.lateralOffset, 1.0f) << "the long frame steers both ways at the left edge";
    ASSERT_LT(driven[899].pose.lateralOffset, -2.0f) << "the stick steered to the right edge";

    const GhostLap ghost(recorder.Lap(), a.path);
    for (size_t i = 0; i < driven.size(); ++i) {
        SCOPED_TRACE(i);
        const std::optional<GhostLap::Pose> at = ghost.At(driven[i].lapMs);
        ASSERT_TRUE(at);
        ASSERT_EQ(at->distance, driven[i].pose.distance);
        ASSERT_EQ(at->lateralOffset, driven[i].pose.lateralOffset);
    }
    const std::optional<GhostLap::Pose> halfWay = ghost.At((driven[299].lapMs + driven[300].lapMs) / 2.0);
    ASSERT_TRUE(halfWay);
    EXPECT_NEAR(halfWay->distance, (driven[299].pose.distance + driven[300].pose.distance) / 2.0f, 1e-3f);
    EXPECT_EQ(ghost.At(0.0), (GhostLap::Pose{10.0f, 0.0f}));
    EXPECT_FALSE(ghost.At(driven.back().lapMs + 0.001)) << "the ghost has finished";
}

TEST_F(GhostLapTest, LeavesTheInputTheRandomDrawsAndTheLightsAsTheyWere)
{
    Application& a = app();
    scene.Build(ParticleSystemSettings{});
    LapRecording lap;
    for (int i = 0; i < 40; ++i) {
        LapRecording::Frame frame;
        frame.frameMs = 130.0f;
        frame.held = KeyBit(Key::Right) | KeyBit(Key::V);
        frame.pressed = i == 3 ? KeyBit(Key::F) | KeyBit(Key::V) : 0;
        frame.move = {-0.5f, 0.25f};
        lap.frames.push_back(frame);
    }
    testsupport::ScriptedRandom random({7, 8, 9});
    // The player's frame: R held through a pause and ignored since, Left held
    // since the frame before, H pressed now and not yet acted on.
    keys.Press(Key::R);
    platform::NextInputFrame();
    platform::IgnoreHeldKeys();
    keys.Press(Key::Left);
    platform::NextInputFrame();
    keys.Tap(Key::H);
    platform::NextInputFrame();
    const std::uint32_t gameRandom = platform::DefaultRandom().State();
    const size_t lights = spotLights.size();

    const GhostLap ghost(lap, a.path);
    ASSERT_TRUE(ghost.At(1000.0)) << "the lap was driven";

    EXPECT_EQ(&platform::GetKeyboard(), &keys);
    EXPECT_EQ(&platform::GetGamepad(), &pad);
    EXPECT_EQ(&platform::GetCursor(), &cursor);
    EXPECT_EQ(&platform::GetRandom(), &random);
    EXPECT_EQ(random.taken, 0);
    EXPECT_EQ(platform::DefaultRandom().State(), gameRandom);
    EXPECT_EQ(spotLights.size(), lights) << "the ghost's car lights nothing";
    EXPECT_TRUE(platform::IsKeyDown(Key::Left));
    EXPECT_FALSE(platform::IsKeyDown(Key::R));
    EXPECT_TRUE(platform::TakeKeyPress(Key::H));
    platform::NextInputFrame();
    EXPECT_EQ(platform::CurrentInput().pressed, 0u) << "Left is still held, not pressed anew; R still ignored";
    EXPECT_EQ(platform::CurrentInput().held, KeyBit(Key::Left));
}
