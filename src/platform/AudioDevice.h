#pragma once
// The sound device: one mixer with a number of channels, effects decoded whole
// into memory, music opened as a stream. Every call fails quietly, returning a
// non-zero code or a null handle; nothing here blocks or reports.
#include <string>

namespace platform {

struct Sample;
struct Stream;

class AudioDevice {
public:
    static int Open(int channels);                       // 0 on success
    // Stops everything, frees every sample and stream and closes the device (the
    // game does as its scene is torn down).
    static void Close();
    // Both stay valid until Close.
    static Sample* LoadSample(const std::string& path);  // null on failure
    static Stream* OpenStream(const std::string& path);  // null on failure
    static int Play(Sample* sample);                     // 0 when a channel took it
    static void Update();
    // Loudness from 0 (silent) to 100 (as recorded), at once: of the music
    // stream, and of every effect channel, sounding or not.
    static void SetMusicVolume(int percent);
    static void SetEffectsVolume(int percent);
    // Effects sounding right now (for tests and diagnostics).
    static int Playing();
};

} // namespace platform
