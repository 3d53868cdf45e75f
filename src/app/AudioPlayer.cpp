/*
 * Drives the platform's audio device: Initialise opens it first, and until that succeeds, loading,
 * playing and updating return early and leave result as it was.
 */
#include "app/AudioPlayer.h"

#include "platform/NativePath.h"

AudioPlayer::~AudioPlayer()
{
    if (system)
        platform::AudioDevice::Close();
}

void AudioPlayer::Initialise()
{
    result = platform::AudioDevice::Open(32);
    system = result == 0;
    // Comes after system is set, since SetVolumes stops short of a closed device; this hands over
    // the volumes kept until now.
    SetVolumes(musicVolume, effectsVolume);
}

void AudioPlayer::SetVolumes(int music, int effects)
{
    musicVolume = music;
    effectsVolume = effects;
    if (!system)
        return;
    platform::AudioDevice::SetMusicVolume(music);
    platform::AudioDevice::SetEffectsVolume(effects);
}

void AudioPlayer::LoadEventSound(const char* fileName)
{
    if (!system)
        return;
    eventSound = platform::AudioDevice::LoadSample(platform::NativePath(fileName));
    // A load gives a pointer and no code, so a null sample is noted as 1.
    result = eventSound ? 0 : 1;
}

void AudioPlayer::LoadMusicStream(const char* fileName)
{
    if (!system)
        return;
    // Opened and kept for the whole run; nothing in the game starts it.
    music = platform::AudioDevice::OpenStream(platform::NativePath(fileName));
    result = music ? 0 : 1;
}

void AudioPlayer::PlayEventSound()
{
    if (!system)
        return;
    result = platform::AudioDevice::Play(eventSound);
}

void AudioPlayer::Update()
{
    if (system)
        platform::AudioDevice::Update();
}
