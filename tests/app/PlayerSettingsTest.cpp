// What is kept of the player's settings: the file's values, changed only by
// the player's own hand. The command line's choices are in force for the run
// and never written; a menu change writes itself and keeps the rest as the
// file held it; F11 is kept. A replay can change none of it. The language comes
// from the command line, else the file, else the system, through the game's
// own catalogues.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/RulesScene.h"
#include "app/Translation.h"
#include "files/LapKeeper.h"
#include "gameplay/CoinController.h"
#include "gameplay/LapPlayback.h"
#include "gameplay/ReplayFile.h"

#include "support/Fakes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <clocale>
#include <sstream>

namespace fs = std::filesystem;
using platform::Key;
using platform::KeyBit;
using rulesscene::Frame;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

class PlayerSettings : public ::testing::Test {
protected:
    void SetUp() override
    {
        ParticleSystemSettings rain;
        rain.capacity = 10;
        rain.spawnShape = std::make_shared<rulesscene::EmitterPoint>();
        scene.Build(rain);
        paths.configDir = folder.path / "config/rainlap";
        paths.dataDir = folder.path / "data/rainlap";
    }

    void TearDown() override
    {
        Application& a = app();
        a.replay.playback.reset();
        // Not a path into this test's folder, which is gone after it.
        a.files = PlayerFiles{};
        a.quality = quality;
        a.startFullScreen = false;
        a.settings.language.clear();
        Translation::Use("", {});
    }

    static Application& app() { return Application::GetInstance(); }

    // Starts with `file` as settings.toml and `words` on the command line.
    void Start(const std::string& file, std::vector<const char*> words)
    {
        WriteFile(paths.SettingsFile(), file);
        words.insert(words.begin(), "rainlap");
        std::ostringstream out, err;
        line = CommandLine::Parse(static_cast<int>(words.size()), words.data(), out, err);
        ASSERT_FALSE(line.exitCode) << err.str();
        app().UsePlayerFiles(paths, line);
    }

    // Presses `key` and lets one frame take it.
    void Tap(Key key)
    {
        keys.Tap(key);
        Frame(16.0);
    }

    RulesScene scene;
    testsupport::ScriptedKeyboard keys;
    testsupport::ScriptedCursor cursor;
    TempFolder folder;
    PlayerPaths paths;
    CommandLine line; // the last Start's
    RenderQuality quality = app().quality;
};

std::string FileWith(const char* lines)
{
    return std::string("music_volume = 50\neffects_volume = 60\nghost = true\n") + lines;
}

} // namespace

TEST_F(PlayerSettings, OnlyWhatThePlayerChangesIsKept)
{
    struct Case {
        const char* name;
        const char* file;
        std::vector<const char*> words;
        RenderQuality qualityInForce;
        bool fullScreenAtStart;
        // The menu's keys after the pause (from Resume: Up is the controls
        // line, then the course, the ghost, the full screen, quality, effects, music).
        std::vector<Key> menu;
        const char* kept; // the lines settings.toml must hold afterwards
    };
    const Case cases[] = {
        {"the file's choices",
         "fullscreen = true\nquality = \"full\"\n",
         {},
         RenderQuality::Full,
         true,
         {Key::Down, Key::Left},
         "music_volume = 40 fullscreen = true quality = \"full\""},
        {"--quality full over auto, a volume changed",
         "quality = \"auto\"\n",
         {"--quality", "full"},
         RenderQuality::Full,
         false,
         {Key::Down, Key::Left},
         "music_volume = 40 quality = \"auto\""},
        {"--windowed over full screen, a volume changed",
         "fullscreen = true\n",
         {"--windowed"},
         RenderQuality::Auto,
         false,
         {Key::Down, Key::Left},
         "music_volume = 40 fullscreen = true"},
        {"--fullscreen, the ghost turned off",
         "fullscreen = false\n",
         {"--fullscreen"},
         RenderQuality::Auto,
         true,
         {Key::Up, Key::Up, Key::Up, Key::Right},
         "music_volume = 50 fullscreen = false ghost = false"},
        {"--windowed, then quality changed in the menu",
         "quality = \"auto\"\nfullscreen = true\n",
         {"--windowed"},
         RenderQuality::Auto,
         false,
         {Key::Up, Key::Up, Key::Up, Key::Up, Key::Up, Key::Right},
         "quality = \"full\" fullscreen = true music_volume = 50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application& a = app();
        Start(FileWith(c.file), c.words);
        EXPECT_EQ(a.quality, c.qualityInForce);
        EXPECT_EQ(a.startFullScreen, c.fullScreenAtStart);
        Tap(Key::P);
        ASSERT_TRUE(a.paused);
        for (Key key : c.menu)
            Tap(key);
        Tap(Key::P);
        ASSERT_FALSE(a.paused);
        const std::string kept = ReadFile(paths.SettingsFile());
        std::istringstream wanted(c.kept);
        for (std::string line, word; wanted >> line;) {
            wanted >> word;
            std::string value;
            wanted >> value;
            const std::string whole = line + " " + word + " " + value;
            EXPECT_NE(kept.find(whole), std::string::npos) << whole << " not in\n" << kept;
        }
        TearDown();
    }
}

TEST_F(PlayerSettings, TheLanguageIsTheCommandLinesElseTheFilesElseTheSystemsAndOnlyTheFilesIsKept)
{
    struct Case {
        const char* name;
        const char* file;
        std::vector<const char*> words;
        const char* language; // in use afterwards, empty for English
        const char* paused;   // the pause menu's title then
        const char* reported; // in the one line said, or nothing said
    };
    // German by LANGUAGE over a locale without a language, as gettext alone would ignore it under "C".
    const LanguageChoice::Environment system{"de", "", "", "C.UTF-8"};
    const Case cases[] = {
        {"the system's", "", {}, "de", "Pause", nullptr},
        {"the file's over the system's", "language = \"ru\"\n", {}, "ru", "\u041f\u0430\u0443\u0437\u0430", nullptr},
        {"the command line's over the file's", "language = \"ru\"\n", {"--language", "es"}, "es", "Pausa", nullptr},
        {"English by the command line", "language = \"ru\"\n", {"--language", "en"}, "", "Paused", nullptr},
        {"a code without a catalogue", "language = \"tlh\"\n", {}, "", "Paused", "\"tlh\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Application& a = app();
        Start(FileWith(c.file), c.words);
        std::ostringstream report;
        a.ChooseLanguage(line, system, report);
        EXPECT_EQ(Translation::Language(), c.language);
        EXPECT_STREQ(Translation::Of("Paused"), c.paused);
        // Numbers stay as the files the game writes need them, whatever the language.
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
        const std::string said = report.str();
        if (c.reported) {
            EXPECT_NE(said.find(c.reported), std::string::npos) << said;
            EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        } else {
            EXPECT_EQ(said, "");
        }
        // A change in the menu writes the file's language back as it was, never the command line's.
        Tap(Key::P);
        Tap(Key::Down);
        Tap(Key::Left);
        Tap(Key::P);
        const std::string kept = ReadFile(paths.SettingsFile());
        EXPECT_NE(kept.find("music_volume = 40"), std::string::npos) << kept;
        const std::string fileLine = c.file;
        if (fileLine.empty())
            EXPECT_EQ(kept.find("language"), std::string::npos) << kept;
        else
            EXPECT_NE(kept.find(fileLine.substr(0, fileLine.size() - 1)), std::string::npos) << kept;
        TearDown();
    }
}

TEST_F(PlayerSettings, FullScreenByF11IsKeptAndNothingElseWithIt)
{
    Application& a = app();
    Start(FileWith("quality = \"auto\"\n"), {"--quality", "full"});
    platform::Event f11;
    f11.type = platform::EventType::KeyDown;
    f11.key = platform::KeyCode::FullScreen;
    a.HandleEvent(f11);
    const std::string kept = ReadFile(paths.SettingsFile());
    EXPECT_NE(kept.find("quality = \"auto\""), std::string::npos) << kept;
    EXPECT_NE(kept.find("music_volume = 50"), std::string::npos) << kept;
    // Without a window there is no full screen to switch: the choice is still the player's.
    EXPECT_NE(kept.find("fullscreen = true"), std::string::npos) << kept;
}

TEST_F(PlayerSettings, NothingAReplayHoldsReachesThePauseMenu)
{
    Application& a = app();
    Start(FileWith(""), {});
    const std::string before = ReadFile(paths.SettingsFile());
    // A crafted lap: P, then the menu's keys that would turn every setting,
    // then P again, and hands off to the end.
    LapRecording lap;
    const Key presses[] = {Key::P, Key::Up, Key::Right, Key::Up, Key::Right, Key::Up, Key::Right, Key::Enter,
                           Key::Down, Key::Left, Key::Start, Key::P};
    for (Key key : presses) {
        LapRecording::Frame frame;
        frame.frameMs = 16.0f;
        frame.pressed = KeyBit(key);
        lap.frames.push_back(frame);
    }
    a.StartReplay(lap);
    double clock = 0.0;
    for (; !a.finished && clock < 200000.0; clock += 50.0) {
        a.frameTime = 50.0;
        a.Advance();
        ASSERT_FALSE(a.paused) << "a recording paused the game";
    }
    EXPECT_TRUE(a.finished) << "the replay never reached its end screen";
    EXPECT_EQ(ReadFile(paths.SettingsFile()), before);
    std::ostringstream ignored;
    PlayerFile read(paths.SettingsFile(), ignored);
    EXPECT_EQ(a.settings, SettingsFile::FromText(before, read));
}

TEST_F(PlayerSettings, WithoutAHomeNothingIsKeptAnywhere)
{
    // No absolute home: the folders are unknown, and nothing lands in the
    // folder the game was started from.
    Application& a = app();
    const fs::path started = fs::current_path();
    fs::current_path(folder.path);
    std::ostringstream out, err;
    const char* words[] = {"rainlap"};
    a.UsePlayerFiles(PlayerPaths{}, CommandLine::Parse(1, words, out, err));
    EXPECT_FALSE(a.files.settingsFile);
    EXPECT_FALSE(a.files.keeper);
    Tap(Key::P);
    Tap(Key::Down);
    Tap(Key::Left);
    Tap(Key::P);
    EXPECT_EQ(a.settings.musicVolume, 90) << "the change is in force for the run";
    a.RecordLap();
    fs::current_path(started);
    EXPECT_TRUE(fs::is_empty(folder.path));
}
