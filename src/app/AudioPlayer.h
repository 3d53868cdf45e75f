#pragma once
// The sound effect and the music. Every failure is silent: without a device or
// without the files the game simply runs without sound.
#include "platform/AudioDevice.h"

class AudioPlayer {
public:
    AudioPlayer() = default;
    // Closes the device it opened, and with it the effect and the music.
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void Initialise();
    void LoadEventSound(const char* fileName);
    void LoadMusicStream(const char* fileName);
    void PlayEventSound();
    void Update();
    // 0 to 100, at once; kept, so that a device opened later starts with them.
    void SetVolumes(int music, int effects);

    int result = 0;           // code of the last call; 0 is success
    bool system = false;      // the device is open
    platform::Sample* eventSound = nullptr;
    platform::Stream* music = nullptr;
    int musicVolume = 100;
    int effectsVolume = 100;
};
