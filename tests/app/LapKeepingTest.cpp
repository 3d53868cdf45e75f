// Laps as the game keeps them: every update that moves the race is recorded
// (none while paused or on the end screen), a lap that sets a new best
// becomes the best lap and best.replay, one that does not leaves both alone,
// and a replay, paced to the clock, drives the same lap again without
// counting it or touching the player's files.
#include "app/Application.h"
#include "app/RulesScene.h"
#include "files/LapKeeper.h"
#include "files/RecordsFile.h"
#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/LapPlayback.h"
#include "gameplay/LapRecorder.h"
#include "gameplay/PlayerController.h"
#include "gameplay/ReplayFile.h"
#include "lighting/DirectionalLight.h"
#include "lighting/PointLight.h"
#include "scenery/ParticleSystem.h"
#include "track/Path.h"

#include "support/Fakes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using platform::Key;
using platform::KeyBit;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

using rulesscene::EmitterPoint;

class LapKeeping : public ::testing::Test {
protected:
    void SetUp() override { BuildScene(); }

    void TearDown() override
    {
        Application& a = app();
        a.replay.playback.reset();
        a.lap.recorder.reset();
        // Not a path into this test's folder, which is gone after it.
        a.files = PlayerFiles{};
    }

    static Application& app() { return Application::GetInstance(); }

    void BuildScene()
    {
        ParticleSystemSettings rain;
        rain.capacity = 100;
        rain.emissionRate = 50.0f;
        rain.sizeGenerator = {0, 0.05f, 0.0f, 0.0f};
        rain.spawnShape = std::make_shared<EmitterPoint>();
        rain.lifetime = 1.0f;
        scene.Build(rain);
        // Street lamps of the test's own, off by day.
        app().streetLamps.clear();
        for (int i = 0; i < 3; ++i) {
            app().streetLamps.push_back(std::make_shared<PointLight>());
            app().streetLamps.back()->isOn = 0;
        }
    }

    // The files of a player whose best so far is `best`, none if negative.
    void UseFiles(int best)
    {
        Application& a = app();
        a.files.keeper = std::make_unique<LapKeeper>(bestFile.parent_path(), report);
        a.files.records = Records{};
        if (best >= 0) {
            a.files.records.FinishLap(best, 1000);
            RecordsFile(recordsFile, report).Write(a.files.records);
        }
    }

    // Drives a lap to its end screen with frames of `ms`, the keys `held`
    // from the first frame on, and a pause of a few frames a quarter of the
    // way round. What each update that moved the race had: its time and keys.
    std::vector<LapRecording::Frame> DriveALap(float ms, platform::KeyBits held)
    {
        Application& a = app();
        for (std::size_t k = 0; k < static_cast<std::size_t>(Key::Count); ++k) {
            if (held & KeyBit(static_cast<Key>(k)))
                keys.Press(static_cast<Key>(k));
        }
        std::vector<LapRecording::Frame> moved;
        bool pausedOnce = false;
        while (!a.finished && moved.size() < 100000) {
            if (!pausedOnce && a.player->distance > a.path->TotalLength() / 4) {
                pausedOnce = true;
                keys.Tap(Key::P);
                for (int i = 0; i < 5; ++i)
                    Frame(ms);
                EXPECT_TRUE(a.paused);
                keys.Tap(Key::P);
            }
            const double before = a.lap.ms;
            Frame(ms);
            if (a.lap.ms != before) {
                moved.emplace_back();
                moved.back().frameMs = ms;
                moved.back().held = platform::CurrentInput().held;
            }
        }
        keys.ReleaseAll();
        return moved;
    }

    static void Frame(double ms) { rulesscene::Frame(ms); }

    void Restart()
    {
        keys.Tap(Key::R);
        Frame(16.0);
        ASSERT_FALSE(app().finished);
    }

    RulesScene scene;
    testsupport::ScriptedKeyboard keys;
    testsupport::ScriptedGamepad pad;
    testsupport::ScriptedCursor cursor;
    TempFolder folder;
    const fs::path bestFile = folder.path / "rainlap" / "best.replay";
    const fs::path recordsFile = folder.path / "rainlap" / "records.toml";
    std::ostringstream report;
};

} // namespace

TEST_F(LapKeeping, ANewBestIsKeptAsDrivenAndALesserLapLeavesItAlone)
{
    Application& a = app();
    UseFiles(10);
    // Hands off: 18 coins, a new best over the 10 kept.
    const std::vector<LapRecording::Frame> driven = DriveALap(100.0f, 0);
    ASSERT_TRUE(a.lap.outcome.newBest);
    ASSERT_TRUE(a.files.bestLap);
    const LapRecording& best = *a.files.bestLap;
    ASSERT_EQ(best.frames.size(), driven.size()) << "the pause or the end screen recorded";
    double recordedMs = 0.0;
    for (std::size_t i = 0; i < driven.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(best.frames[i].frameMs, driven[i].frameMs);
        ASSERT_EQ(best.frames[i].held, driven[i].held);
        recordedMs += best.frames[i].frameMs;
    }
    EXPECT_EQ(recordedMs, a.lap.ms);
    std::string error;
    EXPECT_EQ(ReplayFile::Read(bestFile, error), best) << error;
    EXPECT_EQ(report.str(), "");

    // Steered to the left limit the whole way: 11 coins, no best.
    const std::string kept = ReadFile(bestFile);
    const std::shared_ptr<const LapRecording> keptLap = a.files.bestLap;
    Restart();
    DriveALap(100.0f, KeyBit(Key::Left));
    ASSERT_EQ(a.coins->collected, 11);
    EXPECT_FALSE(a.lap.outcome.setsBest);
    EXPECT_EQ(a.files.bestLap, keptLap);
    EXPECT_EQ(ReadFile(bestFile), kept);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(bestFile.parent_path()))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"best.replay", "rainlap.lock", "records.toml"}));
    EXPECT_EQ(report.str(), "");
}

TEST_F(LapKeeping, AnUnreadableBestReplayIsSetAsideNotLost)
{
    Application& a = app();
    WriteFile(bestFile, "not a lap");
    UseFiles(-1);
    EXPECT_FALSE(a.files.keeper->Read(true).bestLap);
    // The very first lap counted sets the best.
    DriveALap(100.0f, 0);
    ASSERT_TRUE(a.lap.outcome.setsBest);
    EXPECT_EQ(ReadFile(fs::path(bestFile.string() + ".broken")), "not a lap");
    ASSERT_TRUE(a.files.bestLap);
    std::string error;
    EXPECT_EQ(ReplayFile::Read(bestFile, error), *a.files.bestLap) << error;
}

TEST_F(LapKeeping, AReplayDrivesTheSameLapAtTheClocksPaceKeepsNothingAndRPlaysItAgain)
{
    Application& a = app();
    // Frames of several lengths, one past 100 ms, steering a while and a pause.
    UseFiles(-1);
    keys.Press(Key::Left);
    for (int i = 0; i < 60; ++i)
        Frame(i % 3 == 0 ? 16.0 : i % 3 == 1 ? 33.0 : 150.0);
    keys.Release(Key::Left);
    DriveALap(41.0f, KeyBit(Key::Right));
    ASSERT_TRUE(a.files.bestLap);
    const LapRecording lap = *a.files.bestLap;
    const float distance = a.player->distance;
    const float offset = a.player->lateralOffset;
    const int collected = a.coins->collected;
    const std::shared_ptr<const LapRecording> bestLap = a.files.bestLap;

    // The lap is on file, and a best the replay does not reach in the records.
    const std::string keptBest = ReadFile(bestFile);
    ASSERT_FALSE(keptBest.empty());
    a.files.records.FinishLap(61, 2000);
    RecordsFile(recordsFile, report).Write(a.files.records);
    const Records records = a.files.records;
    const std::string keptRecords = ReadFile(recordsFile);

    BuildScene();
    a.files.records = records;
    a.StartReplay(lap);
    keys.Press(Key::Left); // the player's own keys do nothing
    // Drawn frames of 50 ms: the race never runs ahead of the clock, nor
    // lags behind it by more than a recorded frame.
    double clock = 0.0;
    while (!a.finished && clock < 1.0e6) {
        a.frameTime = 50.0;
        a.Advance();
        clock += 50.0;
        ASSERT_LE(a.lap.ms, clock);
        if (!a.replay.pacer.Done()) {
            ASSERT_GT(a.lap.ms, clock - 150.0);
        }
        ASSERT_FALSE(a.lap.recorder) << "a replay recorded";
    }
    EXPECT_EQ(a.player->distance, distance);
    EXPECT_EQ(a.player->lateralOffset, offset);
    EXPECT_EQ(a.coins->collected, collected);
    EXPECT_EQ(a.lap.outcome.best, 61);
    EXPECT_FALSE(a.lap.outcome.newBest);
    EXPECT_EQ(a.files.records.lapsFinished, records.lapsFinished);
    EXPECT_EQ(a.files.bestLap, bestLap);
    EXPECT_EQ(ReadFile(bestFile), keptBest);
    EXPECT_EQ(ReadFile(recordsFile), keptRecords);

    // R on the player's own keys, on the end screen, plays the lap again to the same end.
    keys.ReleaseAll();
    keys.Tap(Key::R);
    a.frameTime = 50.0;
    a.Advance();
    EXPECT_FALSE(a.finished);
    EXPECT_EQ(a.coins->collected, 0);
    for (double again = 0.0; !a.finished && again < 1.0e6; again += 50.0) {
        a.frameTime = 50.0;
        a.Advance();
    }
    EXPECT_EQ(a.player->distance, distance);
    EXPECT_EQ(a.player->lateralOffset, offset);
    EXPECT_EQ(a.coins->collected, collected);
    EXPECT_FALSE(a.lap.recorder) << "a replay recorded";
}

TEST_F(LapKeeping, AReplayStartsAsTheLapDid)
{
    Application& a = app();
    LapRecording lap;
    lap.start.isDay = false;
    lap.start.lampsOn = false;
    lap.start.viewIndex = 2;
    lap.frames.resize(3);
    for (LapRecording::Frame& frame : lap.frames)
        frame.frameMs = 16.0f;
    a.StartReplay(lap);
    EXPECT_FALSE(a.isDay);
    EXPECT_EQ(a.sun->color, glm::vec4(0.3f));
    for (const std::shared_ptr<PointLight>& lamp : a.streetLamps)
        EXPECT_EQ(lamp->isOn, 1);
    EXPECT_EQ(a.player->leftLamp->isOn, 0);
    EXPECT_EQ(a.cameraController->viewIndex, 2);
}
