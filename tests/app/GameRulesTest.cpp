// The game rules and the per-frame update, on the application object with a
// scene made without a window: the finish test, the restart, the day and night
// switch, the pause, the fixed update order, and a whole lap driven hands off.
#include "app/Application.h"
#include "app/RulesScene.h"
#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/PlayerController.h"
#include "lighting/DirectionalLight.h"
#include "lighting/LightRegistry.h"
#include "lighting/PointLight.h"
#include "render/Camera.h"
#include "scenery/ParticleSystem.h"
#include "track/CourseLayout.h"

#include "scenery/VectorExpect.h"
#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>

namespace {

using vectortest::ExpectVec3;
using platform::Key;
using testsupport::ScriptedCursor;
using testsupport::ScriptedGamepad;
using testsupport::ScriptedKeyboard;

using rulesscene::EmitterPoint;

// The rules' scene with street lamps and rain that stands still at its emitter.
class GameRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        ParticleSystemSettings rain;
        rain.capacity = 1000;
        rain.emissionRate = 200.0f;
        rain.position = glm::vec3(0.0f, 16.0f, 0.0f);
        rain.sizeGenerator = {0, 0.05f, 0.0f, 0.0f};
        rain.speedGenerator = {0, 0.0f, 0.0f, 0.0f};
        rain.spawnShape = std::make_shared<EmitterPoint>();
        rain.lifetime = 2.0f;
        scene.emplace();
        scene->Build(rain);
        Application& a = app();
        a.streetLamps.clear();
        for (int i = 0; i < 3; ++i) {
            a.streetLamps.push_back(std::make_shared<PointLight>());
            a.streetLamps.back()->isOn = 0;
        }
    }

    void TearDown() override { scene.reset(); }

    static Application& app() { return Application::GetInstance(); }

    static void Frame(float ms) { rulesscene::Frame(ms); }

    // Runs frames until the race ends; the number of frames that moved the car.
    int DriveToTheFinish(float ms)
    {
        int moving = 0;
        while (!app().finished && moving < 100000) {
            Frame(ms);
            if (!app().finished)
                ++moving;
        }
        return moving;
    }

    // The indices of the coins no longer standing.
    std::set<int> Collected() const
    {
        std::set<int> taken;
        for (size_t i = 0; i < app().coins->instances.size(); ++i) {
            if (app().coins->instances[i].alive == 0)
                taken.insert(static_cast<int>(i));
        }
        return taken;
    }

    std::optional<RulesScene> scene;
    ScriptedKeyboard keys;
    ScriptedCursor cursor;
};

} // namespace

TEST_F(GameRules, TheFinishUsesLastFramesDistanceAndMovesNothingThatFrame)
{
    Application& a = app();
    const float end = a.path->TotalLength();
    a.player->distance = end; // at the end, not past it: this frame still drives
    Frame(16.0f);
    EXPECT_FALSE(a.finished);
    EXPECT_NEAR(a.player->distance, end + 0.16f, 1e-3f);

    const PlayerController before = *a.player;
    const int drops = a.rain->aliveCount;
    const glm::vec3 eye = a.camera->position;
    keys.Press(Key::Left);
    Frame(16.0f);
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(a.player->distance, before.distance);
    EXPECT_EQ(a.player->lateralOffset, before.lateralOffset);
    EXPECT_EQ(a.player->position, before.position);
    EXPECT_EQ(a.rain->aliveCount, drops);
    EXPECT_EQ(a.camera->position, eye);
}

TEST_F(GameRules, TheEndScreenIgnoresEverythingButR)
{
    Application& a = app();
    a.finished = true;
    a.player->distance = 50.0f; // on coin 0
    a.player->Update(0.0f);
    const PlayerController before = *a.player;
    const glm::vec3 eye = a.camera->position;
    for (Key k : {Key::Left, Key::F, Key::V, Key::H})
        keys.Press(k);
    for (int i = 0; i < 10; ++i)
        Frame(16.0f);
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(a.player->distance, before.distance);
    EXPECT_EQ(a.player->lateralOffset, before.lateralOffset);
    EXPECT_EQ(a.player->leftLamp->isOn, 1);
    EXPECT_EQ(a.cameraController->viewIndex, 0);
    EXPECT_EQ(a.camera->position, eye);
    EXPECT_EQ(a.coins->collected, 0);
    EXPECT_EQ(a.rain->aliveCount, 0);
    EXPECT_TRUE(a.isDay);
}

TEST_F(GameRules, RRestartsOnlyFromTheEndScreen)
{
    Application& a = app();
    // During the race R does nothing.
    keys.Press(Key::R);
    a.player->distance = 600.0f;
    a.player->lateralOffset = -1.0f;
    Frame(100.0f);
    EXPECT_NEAR(a.player->distance, 601.0f, 1e-3f);
    EXPECT_EQ(a.player->lateralOffset, -1.0f);

    a.coins->instances[0].alive = 0;
    a.coins->collected = 7;
    a.finished = true;
    const glm::vec3 centre = a.player->centre; // as the last update left it
    const glm::vec3 heading = a.player->forward;
    Frame(100.0f);
    EXPECT_FALSE(a.finished);
    EXPECT_EQ(a.player->distance, 10.0f);
    EXPECT_EQ(a.player->lateralOffset, 0.0f);
    EXPECT_EQ(a.player->centre, centre); // recomputed only by the next update
    const glm::vec3 raised = centre + glm::vec3(0.0f, 2.0f, 0.0f);
    EXPECT_EQ(a.cameraController->smoothedPosition, raised);
    EXPECT_EQ(a.camera->position, raised);
    // Looking ahead along the car's heading: an eye on its own view point has no view at all.
    EXPECT_EQ(a.camera->viewPoint, raised + heading);
    EXPECT_EQ(a.camera->upVector, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(a.coins->collected, 0);
    EXPECT_EQ(a.coins->instances[0].alive, 1);

    // R still held: the race simply runs on, and ends again normally.
    Frame(100.0f);
    EXPECT_NEAR(a.player->distance, 11.0f, 1e-4f);
    ExpectVec3(a.camera->viewPoint, {-19.0f, 2.0f, -200.0f});
    a.player->distance = a.path->TotalLength() + 0.5f;
    Frame(100.0f);
    EXPECT_TRUE(a.finished);
}

TEST_F(GameRules, HSwitchesDayAndNightOncePerPress)
{
    Application& a = app();
    a.streetLamps[2]->isOn = -1; // "off" in any form turns on
    keys.Press(Key::H);
    for (int i = 0; i < 5; ++i)
        Frame(16.0f);
    EXPECT_FALSE(a.isDay);
    EXPECT_EQ(a.sun->color, glm::vec4(0.3f, 0.3f, 0.3f, 0.3f));
    for (const auto& lamp : a.streetLamps)
        EXPECT_EQ(lamp->isOn, 1);

    keys.Release(Key::H);
    Frame(16.0f);
    EXPECT_FALSE(a.isDay);
    keys.Press(Key::H);
    Frame(16.0f);
    EXPECT_TRUE(a.isDay);
    EXPECT_EQ(a.sun->color, glm::vec4(1.0f));
    for (const auto& lamp : a.streetLamps)
        EXPECT_EQ(lamp->isOn, 0);
}

TEST_F(GameRules, HHeldIntoTheEndScreenDoesNotSwitchAgainAfterTheRestart)
{
    Application& a = app();
    keys.Press(Key::H);
    Frame(16.0f);
    EXPECT_FALSE(a.isDay);
    a.finished = true;
    keys.Release(Key::H);
    Frame(16.0f);

    keys.Press(Key::R);
    Frame(16.0f); // the restart itself
    EXPECT_FALSE(a.finished);
    EXPECT_FALSE(a.isDay); // a restart keeps night and day
    keys.Release(Key::R);
    Frame(16.0f);
    EXPECT_FALSE(a.isDay); // the press that ended on the end screen is not seen again
}

// Keys pressed and released again between two frames, as a quick finger does
// on a slow frame: each tap acts in the next frame, once.
TEST_F(GameRules, ATapBetweenFramesActsOnceInTheNextFrame)
{
    Application& a = app();
    keys.Tap(Key::H);
    Frame(16.0f);
    EXPECT_FALSE(a.isDay);
    Frame(16.0f);
    EXPECT_FALSE(a.isDay);
    keys.Tap(Key::H); // taps in two frames in a row both count
    Frame(16.0f);
    EXPECT_TRUE(a.isDay);
    keys.Tap(Key::H);
    Frame(16.0f);
    EXPECT_FALSE(a.isDay);

    keys.Tap(Key::F);
    keys.Tap(Key::V);
    Frame(16.0f);
    EXPECT_EQ(a.player->leftLamp->isOn, 0);
    EXPECT_EQ(a.cameraController->viewIndex, 1);
    Frame(16.0f);
    EXPECT_EQ(a.player->leftLamp->isOn, 0);
    EXPECT_EQ(a.cameraController->viewIndex, 1);

    // A tap steers for the one frame it falls in.
    keys.Tap(Key::A);
    Frame(100.0f);
    EXPECT_NEAR(a.player->lateralOffset, 0.5f, 1e-5f);
    Frame(100.0f);
    EXPECT_NEAR(a.player->lateralOffset, 0.5f, 1e-5f);

    a.finished = true;
    keys.Tap(Key::R);
    Frame(16.0f);
    EXPECT_FALSE(a.finished);
}

TEST_F(GameRules, PWhilePausedNothingMovesNoCoinIsTakenAndOnlyTheMenuKeysCount)
{
    Application& a = app();
    a.player->distance = 47.0f; // short of coin 0's reach (distance 50 on the centre line, 1.5 either side)
    Frame(16.0f);
    const int drops = a.rain->aliveCount;
    keys.Tap(Key::P);
    Frame(16.0f);
    ASSERT_TRUE(a.paused);
    const PlayerController before = *a.player;
    const glm::vec3 eye = a.camera->position;

    // Long frames that would carry the car over the coin; the race's keys, tapped and held.
    keys.Press(Key::Left);
    for (Key k : {Key::H, Key::F, Key::V, Key::R})
        keys.Tap(k);
    for (int i = 0; i < 5; ++i)
        Frame(500.0f);
    EXPECT_EQ(a.player->distance, before.distance);
    EXPECT_EQ(a.player->lateralOffset, before.lateralOffset);
    EXPECT_EQ(a.camera->position, eye);
    EXPECT_EQ(a.rain->aliveCount, drops);
    EXPECT_EQ(a.coins->collected, 0);
    EXPECT_TRUE(a.isDay);
    EXPECT_EQ(a.player->leftLamp->isOn, 1);
    EXPECT_EQ(a.cameraController->viewIndex, 0);

    // The menu's keys do count: the music one step down.
    keys.Tap(Key::Down);
    Frame(16.0f);
    keys.Tap(Key::Left); // Left is held as well: a tap is a fresh press all the same
    Frame(16.0f);
    EXPECT_EQ(a.settings.musicVolume, 90);
    EXPECT_TRUE(a.paused);

    // P again: the race goes on from where it stood, with normal frames; Left,
    // held since the pause, steers only once it has been let go and pressed anew.
    keys.Tap(Key::P);
    Frame(16.0f);
    EXPECT_FALSE(a.paused);
    EXPECT_EQ(a.player->distance, before.distance);
    Frame(500.0f);
    EXPECT_NEAR(a.player->distance, before.distance + 5.0f, 1e-3f);
    EXPECT_EQ(a.player->lateralOffset, before.lateralOffset);
    EXPECT_EQ(a.coins->collected, 1);
    EXPECT_TRUE(a.isDay);
    EXPECT_EQ(a.cameraController->viewIndex, 0);
    keys.Release(Key::Left);
    Frame(16.0f);
    keys.Press(Key::Left);
    Frame(100.0f);
    EXPECT_NE(a.player->lateralOffset, before.lateralOffset);
}

TEST_F(GameRules, AVolumeChangedInThePauseMenuLeavesTheCommandLinesQualityInForce)
{
    Application& a = app();
    const RenderQuality before = a.quality;
    a.settings = Settings{};
    a.quality = RenderQuality::Full; // `--quality full` over a kept `auto`
    keys.Tap(Key::P);
    Frame(16.0f);
    ASSERT_TRUE(a.paused);
    EXPECT_EQ(a.menuSettings.quality, RenderQuality::Full) << "the menu shows the quality in force";
    keys.Tap(Key::Down); // from Resume round to the music volume
    Frame(16.0f);
    keys.Tap(Key::Left);
    Frame(16.0f);
    EXPECT_EQ(a.settings.musicVolume, 90);
    EXPECT_EQ(a.settings.quality, RenderQuality::Auto) << "the command line's choice became a setting";
    EXPECT_EQ(a.quality, RenderQuality::Full);
    a.quality = before;
}

TEST_F(GameRules, TheControllersBackPausesAndStartResumesWithoutRestarting)
{
    ScriptedGamepad pad;
    Application& a = app();
    a.finished = true;
    a.coins->collected = 9;
    pad.taps = platform::KeyBit(Key::P);
    Frame(16.0f);
    ASSERT_TRUE(a.paused);

    // Start stands for R as well; held through the resume and on, it does not restart.
    pad.held = platform::KeyBit(Key::Start) | platform::KeyBit(Key::R);
    Frame(16.0f);
    EXPECT_FALSE(a.paused);
    for (int i = 0; i < 3; ++i)
        Frame(16.0f);
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(a.coins->collected, 9);

    // Let go and pressed again, it restarts as ever.
    pad.held = 0;
    Frame(16.0f);
    pad.held = platform::KeyBit(Key::Start) | platform::KeyBit(Key::R);
    Frame(16.0f);
    EXPECT_FALSE(a.finished);

    // Enter (the controller's A) on Resume, where each pause starts, resumes too.
    pad.held = 0;
    keys.Tap(Key::P);
    Frame(16.0f);
    ASSERT_TRUE(a.paused);
    pad.taps = platform::KeyBit(Key::Enter);
    Frame(16.0f);
    EXPECT_FALSE(a.paused);
}

TEST_F(GameRules, EachFrameRunsRainThenCarThenCameraThenCoins)
{
    Application& a = app();
    // The first frame's drops appear where the rain was before the car moved it.
    Frame(16.0f);
    ASSERT_EQ(a.rain->aliveCount, 3);
    ExpectVec3(a.rain->instances[1].position, {0.0f, 16.0f, 0.0f});
    ExpectVec3(a.rain->position, {-14.84f, 10.0f, -200.0f});
    // The camera follows the car's new place in the same frame.
    ExpectVec3(a.camera->viewPoint, a.player->centre + glm::vec3(0.0f, 2.0f, 0.0f));
    // The coin check sees the distance this frame's drive reached: 48.4 + 0.2.
    a.player->distance = 48.4f;
    Frame(20.0f);
    EXPECT_EQ(a.coins->collected, 1);
    EXPECT_EQ(a.coins->instances[0].alive, 0);
    // V acts in the same frame, before the camera's update.
    keys.Press(Key::V);
    Frame(16.0f);
    EXPECT_EQ(a.cameraController->viewIndex, 1);
}

TEST_F(GameRules, AHandsOffLapFinishesOnTimeWithTheCoinsOnTheCentreLineWhateverTheFrameLength)
{
    Application& a = app();
    const float length = a.path->TotalLength();
    ASSERT_NEAR(length, 1280.89f, 0.01f);

    // With no key held the car stays on the centre line, so it passes exactly the
    // coins whose offset is under 0.8 from it, read off the placement list:
    // 50 (0); 290, 310, 330 (-0.5, 0, 0.5); 595, 600 (-0.6, -0.4);
    // 735 to 755 (0.6 to -0.6); 1140, 1150 (-0.5, 0.5); 1230 to 1250 (0.5 each).
    const std::set<int> expected = {0, 13, 14, 15, 31, 32, 36, 37, 38, 39, 40, 52, 53, 56, 57, 58, 59, 60};

    // 31.25 ms is exact in binary, and 310, 500 and 2000 ms are driven in
    // steps that are, so every frame drives the same distance and the count of
    // frames can be worked out in closed form: the car starts at 10 and the race
    // ends in the first frame that starts beyond the course's end. Every coin
    // stands a whole number of 5-unit frames from the start, so 500 ms frames
    // land on each coin even in one jump; 310 and 2000 ms frames would jump them.
    for (const float frameMs : {31.25f, 310.0f, 500.0f, 2000.0f}) {
        SCOPED_TRACE(frameMs);
        a.finished = false;
        a.player->distance = 10.0f;
        a.coins->Reset();
        const double perFrame = frameMs / 100.0;
        const int frames = DriveToTheFinish(frameMs);
        EXPECT_EQ(frames, static_cast<int>(std::floor((length - 10.0) / perFrame)) + 1);
        EXPECT_NEAR(frames * frameMs / 1000.0, (length - 10.0) / 10.0, frameMs / 1000.0);
        EXPECT_GT(a.player->distance, length);
        EXPECT_LE(a.player->distance, length + perFrame);

        EXPECT_EQ(Collected(), expected);
        EXPECT_EQ(a.coins->collected, 18);
        EXPECT_EQ(a.player->lateralOffset, 0.0f);
    }
}

// A long frame (a stall, a slow machine) drives the car far in one update; the
// pick-up window of a coin is only 3 units long (1.5 either side, strictly), so
// the frame must not carry the car across a window without a coin check inside
// it. Each frame length starts the car at every point, in small steps, from
// which the frame enters coin 0's window (distance 50, offset 0).
TEST_F(GameRules, ALongFrameCollectsTheCoinWhereverItEntersThePickUpWindow)
{
    Application& a = app();
    const float windowStart = 48.5f;
    for (const float frameMs : {150.0f, 300.0f, 310.0f, 500.0f, 2000.0f}) {
        const float reach = frameMs / 100.0f; // distance driven in the frame
        for (int i = 0; windowStart - 0.05f * static_cast<float>(i) > windowStart - reach; ++i) {
            const float from = windowStart - 0.05f * static_cast<float>(i);
            SCOPED_TRACE(testing::Message() << frameMs << " ms from " << from);
            a.coins->Reset();
            a.player->distance = from;
            Frame(frameMs);
            ASSERT_NEAR(a.player->distance, from + reach, 1e-3f);
            ASSERT_EQ(a.coins->collected, 1);
            ASSERT_EQ(a.coins->instances[0].alive, 0);
        }
    }
}

TEST_F(GameRules, ALongFrameCollectsEveryNeighbouringCoinItPasses)
{
    // 1226 to 1252 in one frame, on the centre line: past coins 56 to 60, five
    // units apart at offset 0.5.
    Application& a = app();
    a.player->distance = 1226.0f;
    Frame(2600.0f);
    EXPECT_NEAR(a.player->distance, 1252.0f, 1e-3f);
    EXPECT_EQ(Collected(), (std::set<int>{56, 57, 58, 59, 60}));
    EXPECT_EQ(a.coins->collected, 5);
}

TEST_F(GameRules, ALongFrameStopsDrivingOncePastTheEnd)
{
    // Near the end the steps stop once the car is past it: the next frame ends
    // the race with the car just beyond the line.
    Application& a = app();
    const float end = a.path->TotalLength();
    a.player->distance = end - 0.5f;
    Frame(2000.0f);
    EXPECT_GT(a.player->distance, end);
    EXPECT_LE(a.player->distance, end + 1.0f);
    Frame(16.0f);
    EXPECT_TRUE(a.finished);
}

TEST_F(GameRules, EveryFinishedLapCountsOnceAgainstTheBest)
{
    Application& a = app();
    struct Lap {
        int score;
        int best;
        bool newBest;
    };
    // The first lap sets the best without beating anything; a later one must beat it.
    const Lap laps[] = {{7, 7, false}, {9, 9, true}, {3, 9, false}, {9, 9, false}};
    int finishedLaps = 0;
    for (const Lap& lap : laps) {
        SCOPED_TRACE(lap.score);
        a.player->distance = a.path->TotalLength() + 1.0f;
        a.coins->collected = lap.score;
        Frame(16.0f);
        ASSERT_TRUE(a.finished);
        Frame(16.0f); // the end screen: the lap is not counted again
        ++finishedLaps;
        EXPECT_EQ(a.files.records.lapsFinished, finishedLaps);
        EXPECT_EQ(a.files.records.bestScore, lap.best);
        EXPECT_EQ(a.lap.outcome.best, lap.best);
        EXPECT_EQ(a.lap.outcome.newBest, lap.newBest);
        keys.Press(Key::R);
        Frame(16.0f);
        keys.Release(Key::R);
        ASSERT_FALSE(a.finished);
    }
}
