// The generated sounds: a short bouncy 16-bit PCM effect that starts and ends
// quietly, and a thirty-second MP3 music loop; both load through the game's
// audio player with SDL's dummy driver.
#include "app/AudioPlayer.h"

#include "platform/NativePath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

// A file that cannot be opened gives an empty vector, which the size checks at the start of the
// tests catch.
std::vector<uint8_t> ReadFile(const char* gamePath)
{
    std::ifstream in(platform::NativePath(gamePath), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Little-endian, read from the last byte down: 0x44 0xAC gives 0xAC44, which is 44100. It does not
// check the range, so callers make sure of the size first.
uint32_t Le(const std::vector<uint8_t>& b, size_t at, int bytes)
{
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | b[at + i];
    return v;
}

TEST(ContentAudio, EffectIsAShortBouncy16BitPcmWav)
{
    std::vector<uint8_t> wav = ReadFile("resources\\Audio\\Boing.wav");
    // The fixed offsets below reach up to byte 43, so the test has to stop here if the header is
    // not complete.
    ASSERT_GT(wav.size(), 44u);
    ASSERT_EQ(std::memcmp(wav.data(), "RIFF", 4), 0);
    ASSERT_EQ(std::memcmp(wav.data() + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(Le(wav, 20, 2), 1u) << "PCM";
    const uint32_t channels = Le(wav, 22, 2), rate = Le(wav, 24, 4);
    EXPECT_EQ(Le(wav, 34, 2), 16u) << "16 bits";
    ASSERT_EQ(std::memcmp(wav.data() + 36, "data", 4), 0);
    const uint32_t bytes = Le(wav, 40, 4);
    // Nothing may follow the samples; this also keeps each frame index below inside the vector.
    ASSERT_EQ(wav.size(), 44u + bytes);
    const size_t frames = bytes / (2 * channels);
    const double seconds = static_cast<double>(frames) / rate;
    EXPECT_GT(seconds, 0.2);
    EXPECT_LT(seconds, 1.0);

    // Reads the first channel only. The cast brings back the sign: 0xFFFF becomes -1, not 65535.
    auto sample = [&](size_t i) { return static_cast<int16_t>(Le(wav, 44 + 2 * channels * i, 2)) / 32768.0; };
    double peak = 0.0, tail = 0.0;
    for (size_t i = 0; i < frames; ++i)
        peak = std::max(peak, std::abs(sample(i)));
    // The last hundredth of a second, 441 frames at 44100 Hz.
    for (size_t i = frames - rate / 100; i < frames; ++i)
        tail = std::max(tail, std::abs(sample(i)));
    EXPECT_GT(peak, 0.3) << "clearly audible";
    EXPECT_LT(tail, 0.01) << "fades out, so it ends without a click";
    EXPECT_LT(std::abs(sample(0)), 0.01) << "starts without a click";
}

TEST(ContentAudio, MusicIsAThirtySecondStereoMp3)
{
    std::vector<uint8_t> mp3 = ReadFile("resources\\Audio\\Lowroad.mp3");
    ASSERT_GT(mp3.size(), 1000u);
    // First frame header: MPEG-1 layer III, 44.1 kHz, stereo.
    ASSERT_EQ(mp3[0], 0xFF);
    // The mask leaves out the lowest bit, which only tells whether a checksum is present.
    ASSERT_EQ(mp3[1] & 0xFE, 0xFA);
    EXPECT_EQ((mp3[2] >> 2) & 3, 0) << "44.1 kHz";
    EXPECT_NE(mp3[3] >> 6, 3) << "not mono";
    // Its info frame counts the frames of 1152 samples each.
    size_t info = 4 + 32; // side information of a stereo MPEG-1 frame
    // Encoders write "Info" for a constant bit rate and "Xing" for a variable one; the fields
    // after it are laid out alike.
    ASSERT_TRUE(std::memcmp(&mp3[info], "Info", 4) == 0 || std::memcmp(&mp3[info], "Xing", 4) == 0);
    ASSERT_TRUE(mp3[info + 7] & 1) << "frame count present";
    // Big-endian, unlike the WAV header, so Le cannot be used.
    uint32_t frames = static_cast<uint32_t>(mp3[info + 8]) << 24 | mp3[info + 9] << 16 | mp3[info + 10] << 8 | mp3[info + 11];
    // 1149 frames, for example, make 30.01 seconds.
    double seconds = frames * 1152.0 / 44100.0;
    EXPECT_GT(seconds, 29.0);
    EXPECT_LT(seconds, 31.5);
}

TEST(ContentAudio, BothSoundsLoadThroughTheAudioPlayer)
{
    // A device left open by an earlier test would keep its driver; SDL reads the variable when
    // audio starts, so it is set before Initialise.
    platform::AudioDevice::Close();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioPlayer audio;
    audio.Initialise();
    ASSERT_EQ(audio.result, 0);
    audio.LoadEventSound("resources\\Audio\\Boing.wav");
    EXPECT_NE(audio.eventSound, nullptr);
    audio.LoadMusicStream("resources\\Audio\\Lowroad.mp3");
    EXPECT_NE(audio.music, nullptr);
    platform::AudioDevice::Close();
}

} // namespace
