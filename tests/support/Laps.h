#pragma once
// Small laps for the tests of the files that keep them: frames of 16 ms with
// nothing held, and a lap's bytes as the replay file holds them.
#include "gameplay/LapRecording.h"
#include "gameplay/ReplayFile.h"

#include <string>
#include <vector>

namespace testsupport {

inline LapRecording ScoredLap(int score, int frames)
{
    LapRecording lap;
    lap.score = score;
    lap.frames.resize(static_cast<std::size_t>(frames));
    for (LapRecording::Frame& frame : lap.frames)
        frame.frameMs = 16.0f;
    return lap;
}

inline std::string ReplayBytes(const LapRecording& lap)
{
    const std::vector<std::uint8_t> bytes = ReplayFile::Encode(lap);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace testsupport
