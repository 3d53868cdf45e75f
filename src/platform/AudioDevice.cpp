/*
 * Wraps SDL_mixer behind Sample and Stream handles, with one device state for the whole process.
 * Until Open succeeds, loads return null, Play returns an error code and volume changes are
 * dropped rather than kept for later. The two lists own every handle given out, and Close deletes
 * them all, so callers must not use a handle after it.
 */
#include "platform/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <vector>

namespace platform {

struct Sample { Mix_Chunk* chunk; };
struct Stream { Mix_Music* music; };

namespace {
bool opened = false;

// Everything handed out, freed by Close. The lists themselves are never destroyed:
// the game keeps its sounds until the process ends.
std::vector<Sample*>& Samples()
{
    static auto* samples = new std::vector<Sample*>();
    return *samples;
}

std::vector<Stream*>& Streams()
{
    static auto* streams = new std::vector<Stream*>();
    return *streams;
}
} // namespace

int AudioDevice::Open(int channels)
{
    // Opening again counts as success, but the new channel count is not applied.
    if (opened)
        return 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return 1;
    if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        // Undoes the step that worked, so a later Open starts afresh.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 2;
    }
    Mix_AllocateChannels(channels);
    opened = true;
    return 0;
}

void AudioDevice::Close()
{
    if (!opened)
        return;
    // Playback stops first, then chunks and music are freed while the mixer is still open, and the
    // audio subsystem goes last.
    Mix_HaltChannel(-1);
    for (Sample* sample : Samples()) {
        Mix_FreeChunk(sample->chunk);
        delete sample;
    }
    Samples().clear();
    for (Stream* stream : Streams()) {
        Mix_FreeMusic(stream->music);
        delete stream;
    }
    Streams().clear();
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    opened = false;
}

Sample* AudioDevice::LoadSample(const std::string& path)
{
    if (!opened)
        return nullptr;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        return nullptr;
    Samples().push_back(new Sample{chunk});
    return Samples().back();
}

Stream* AudioDevice::OpenStream(const std::string& path)
{
    if (!opened)
        return nullptr;
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music)
        return nullptr;
    Streams().push_back(new Stream{music});
    return Streams().back();
}

int AudioDevice::Play(Sample* sample)
{
    if (!opened || sample == nullptr)
        return 1;
    // Channel -1 means the first free one and 0 means no repeats; with every channel busy the
    // result is 3.
    return Mix_PlayChannel(-1, sample->chunk, 0) >= 0 ? 0 : 3;
}

void AudioDevice::Update()
{
    // SDL_mixer mixes on its own thread; there is nothing to pump per frame.
}

namespace {
int MixerVolume(int percent)
{
    const int clamped = percent < 0 ? 0 : percent > 100 ? 100 : percent;
    // Adding 50 rounds to the nearest step: with a maximum of 128, 3 percent is 434 / 100 = 4,
    // where plain division would give 3.
    return (clamped * MIX_MAX_VOLUME + 50) / 100;
}
} // namespace

void AudioDevice::SetMusicVolume(int percent)
{
    if (opened)
        Mix_VolumeMusic(MixerVolume(percent));
}

void AudioDevice::SetEffectsVolume(int percent)
{
    if (opened)
        Mix_Volume(-1, MixerVolume(percent));
}

int AudioDevice::Playing()
{
    // Counts busy effect channels; music is not among them.
    return opened ? Mix_Playing(-1) : 0;
}

} // namespace platform
