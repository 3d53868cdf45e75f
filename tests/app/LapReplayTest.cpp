// A lap recorded from scripted input and played back, through the file's bytes,
// in a scene built afresh: every frame must come out the same, to the bit.
#include "app/Application.h"
#include "app/RulesScene.h"
#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/LapPlayback.h"
#include "gameplay/LapRecorder.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ReplayFile.h"
#include "lighting/DirectionalLight.h"
#include "render/Camera.h"
#include "scenery/ParticleSystem.h"
#include "scenery/RectangleShape.h"
#include "track/CourseLayout.h"

#include "support/Fakes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using platform::Key;
using platform::KeyBit;

// What the player sees of one frame.
struct Seen {
    float distance, offset;
    int collected;
    bool isDay;
    int lamps, view;
    glm::vec3 eye, viewPoint;
    int drops;
    double rain; // the sum of every drop's coordinates and size
    bool operator==(const Seen&) const = default;
};

// The rules' scene, its rain falling at random points with random sizes.
class LapReplay : public ::testing::Test {
protected:
    static Application& app() { return Application::GetInstance(); }

    // A new scene, as a fresh start of the game has it: rain drops at random
    // points and of random sizes, none falling yet.
    void BuildScene()
    {
        ParticleSystemSettings rain;
        rain.capacity = 1000;
        rain.emissionRate = 200.0f;
        rain.sizeGenerator = FloatGeneratorSettings{1, 0.0f, 0.05f, 0.08f};
        rain.speedGenerator = FloatGeneratorSettings{1, 0.0f, 30.0f, 35.0f};
        rain.spawnShape = std::make_shared<RectangleShape>(10.0f, 10.0f);
        rain.lifetime = 2.0f;
        scene.Build(rain);
    }

    static Seen Look()
    {
        const Application& a = app();
        double rain = 0.0;
        for (const ParticleInstance& drop : a.rain->instances) {
            if (drop.alive != 0)
                rain += drop.position.x + drop.position.y + drop.position.z + drop.scale.x;
        }
        return Seen{a.player->distance, a.player->lateralOffset, a.coins->collected, a.isDay,
                    a.player->leftLamp->isOn, a.cameraController->viewIndex, a.camera->position,
                    a.camera->viewPoint, a.rain->aliveCount, rain};
    }

    static void Frame(double ms) { rulesscene::Frame(ms); }

    // The player's hands in frame i of the lap: steering by keys, taps and the
    // stick; day and night, lamps and views; a spell in the free view flown with
    // keys, mouse and stick. Frame times vary, some past 100 ms.
    void Play(int i)
    {
        auto between = [i](int from, int to) { return i >= from && i < to; };
        keys.ReleaseAll();
        if (i < 3) // held since before the lap
            keys.Press(Key::H);
        if (i >= 4000) // held to the end: no restart during the race
            keys.Press(Key::R);
        if (between(40, 140))
            keys.Press(Key::Left);
        if (between(120, 300))
            keys.Press(Key::D); // with Left for a while: both ways at once
        pad.move = between(400, 700) ? platform::Stick{-0.37f, 0.0f} : platform::Stick{};
        if (i == 450 || i == 452 || i == 900)
            keys.Tap(Key::A);
        if (i == 800 || i == 1600)
            keys.Tap(Key::H);
        if (i == 1000)
            pad.taps = KeyBit(Key::F);
        // Three views on from the second: the free view, and back to the first.
        if (i == 1100 || i == 1101 || i == 1102 || i == 1500)
            keys.Tap(Key::V);
        if (between(1110, 1490)) {
            cursor.position = {400 + (i % 7) - 3, 300 - (i % 5) + 2};
            pad.look = {0.25f, -0.5f};
            if (i % 3 == 0)
                keys.Press(Key::W);
        } else {
            pad.look = {};
        }
    }

    static double FrameMs(int i)
    {
        if (i == 1200)
            return 1750.0;
        if (i % 97 == 0)
            return 250.0 + i % 13;
        static const double kTimes[] = {16.6667, 33.3, 7.25, 16.0, 41.0};
        return kTimes[i % 5];
    }

    RulesScene scene;
    testsupport::ScriptedKeyboard keys;
    testsupport::ScriptedGamepad pad;
    testsupport::ScriptedCursor cursor;
};

} // namespace

TEST_F(LapReplay, APlayedBackLapMatchesTheDrivenOneInEveryFrame)
{
    Application& a = app();
    BuildScene();
    // The lap before ended at night, in the second view, with the lamps off;
    // R on the end screen starts this one while H is held.
    a.isDay = false;
    a.cameraController->SelectView(1);
    a.player->leftLamp->isOn = a.player->rightLamp->isOn = 0;
    a.finished = true;
    keys.Press(Key::H);
    keys.Tap(Key::R);
    Frame(16.0);
    ASSERT_FALSE(a.finished);
    // The game's random sequence stands anywhere when a lap starts.
    for (int i = 0; i < 5; ++i)
        platform::Rand15();

    std::vector<Seen> driven;
    std::optional<LapRecorder> recorder;
    recorder.emplace(LapRecorder::StartOf(a.isDay, *a.player, *a.cameraController));
    for (int i = 0; !a.finished; ++i) {
        ASSERT_LT(i, 20000) << "the lap never ends";
        Play(i);
        {
            const LapRecorder::Watch watch(*recorder);
            Frame(FrameMs(i));
        }
        recorder->CaptureFrame(a.lastUpdateFrameTime);
        driven.push_back(Look());
    }
    // The script did what it means to: the lamps and the day switched, the
    // free view flown.
    ASSERT_EQ(a.player->leftLamp->isOn, 1);
    ASSERT_FALSE(a.isDay);
    ASSERT_TRUE(std::any_of(driven.begin(), driven.end(), [](const Seen& s) { return s.isDay; }));
    ASSERT_TRUE(std::any_of(driven.begin(), driven.end(), [](const Seen& s) { return s.view == 4; }));
    const std::vector<std::uint8_t> bytes = ReplayFile::Encode(recorder->Lap());
    recorder.reset();

    std::string error;
    std::optional<LapRecording> lap = ReplayFile::Decode(bytes, error);
    ASSERT_TRUE(lap) << error;
    keys.ReleaseAll();
    pad.move = pad.look = {};
    cursor.position = {123, 456}; // the player's own mouse does nothing
    BuildScene();
    std::vector<Seen> played;
    {
        LapPlayback playback(*lap);
        playback.PutInPlace(*a.player, *a.cameraController);
        a.isDay = lap->start.isDay;
        keys.Press(Key::Right); // nor do the player's own keys
        while (std::optional<float> ms = playback.NextFrame()) {
            Frame(*ms);
            played.push_back(Look());
        }
        // R, held to the lap's end, is let go there: the end screen stays.
        ASSERT_GT(played.size(), 4000u);
        EXPECT_TRUE(a.finished);
        Frame(16.0);
        EXPECT_TRUE(a.finished);
    }
    ASSERT_EQ(played.size(), driven.size());
    for (size_t i = 0; i < driven.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(played[i].distance, driven[i].distance);
        ASSERT_EQ(played[i].offset, driven[i].offset);
        ASSERT_EQ(played[i].collected, driven[i].collected);
        ASSERT_TRUE(played[i] == driven[i]) << "the car matches, the lights, view or rain do not";
    }
}
