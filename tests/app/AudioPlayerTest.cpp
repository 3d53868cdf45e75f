// Audio never stops the game: no device, missing files and failed calls are
// silent. With SDL's dummy driver the effect plays and overlapping presses stack.
#include "app/Application.h"
#include "app/AudioPlayer.h"

#include "support/Fakes.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// A short 16-bit mono WAV with a tone, written by hand so the test needs no content.
std::string WriteTone(const std::filesystem::path& dir)
{
    const int rate = 22050, samples = rate / 2;
    std::vector<int16_t> data(samples);
    for (int i = 0; i < samples; ++i)
        data[i] = static_cast<int16_t>(((i / 25) % 2 ? 8000 : -8000));
    const uint32_t bytes = samples * 2;
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "tone.wav").string();
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVEfmt ", 8);
    u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    out.write(reinterpret_cast<const char*>(data.data()), bytes);
    return path;
}

} // namespace

TEST(AudioPlayer, WithoutADeviceEverythingIsSilentAndSafe)
{
    platform::AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioPlayer audio;
    audio.Initialise();
    EXPECT_NE(audio.result, 0);
    audio.LoadEventSound("resources\\Audio\\Boing.wav");
    audio.LoadMusicStream("resources\\Audio\\Lowroad.mp3");
    audio.PlayEventSound();
    audio.Update();
    EXPECT_EQ(audio.eventSound, nullptr);
    EXPECT_EQ(audio.music, nullptr);
    EXPECT_EQ(platform::AudioDevice::Playing(), 0);
}

TEST(AudioPlayer, MissingFilesLeaveTheSoundsEmpty)
{
    platform::AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioPlayer audio;
    audio.Initialise();
    ASSERT_EQ(audio.result, 0);
    audio.LoadEventSound("resources\\Audio\\missing.wav");
    EXPECT_NE(audio.result, 0);
    audio.LoadMusicStream("resources\\Audio\\missing.mp3");
    EXPECT_EQ(audio.eventSound, nullptr);
    EXPECT_EQ(audio.music, nullptr);
    audio.PlayEventSound();
    EXPECT_EQ(platform::AudioDevice::Playing(), 0);
}

TEST(AudioPlayer, EachKeyDownOfOneOrF1OutsideThePauseStartsAnOverlappingPlayback)
{
    platform::AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // A folder of this run's own: another run of the tests may be writing its tone meanwhile.
    const testsupport::TempFolder folder;
    const std::string tone = WriteTone(folder.path);
    Application& app = Application::GetInstance();
    delete app.audio;
    app.audio = new AudioPlayer();
    app.audio->Initialise();
    ASSERT_EQ(app.audio->result, 0);
    app.audio->LoadEventSound(tone.c_str());
    ASSERT_NE(app.audio->eventSound, nullptr);

    // The pause menu silences them: the controller's A is the menu's Enter there.
    app.paused = true;
    app.HandleEvent(testsupport::KeyDown(platform::KeyCode::Sound));
    app.HandleEvent(testsupport::KeyDown(platform::KeyCode::Sound));
    app.paused = false;
    EXPECT_EQ(platform::AudioDevice::Playing(), 0);

    app.HandleEvent(testsupport::KeyDown(platform::KeyCode::Sound));
    app.HandleEvent(testsupport::KeyDown(platform::KeyCode::Sound));
    app.HandleEvent(testsupport::KeyDown(platform::KeyCode::Sound, true)); // auto-repeat plays too
    app.HandleEvent(testsupport::KeyDown(platform::KeyCode::Other));
    EXPECT_EQ(platform::AudioDevice::Playing(), 3);
    // The suites share one process: the next scene must not find this player.
    delete app.audio;
    app.audio = nullptr;
}
