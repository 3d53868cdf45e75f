#pragma once
// The replay being played: the lap `--replay` read before the window opened,
// waiting for the scene, then its playback and the pacer that hands its
// frames to the updates as the clock reaches them. Empty while the player
// drives.
#include "gameplay/LapPlayback.h"
#include "gameplay/LapRecording.h"
#include "gameplay/ReplayPacer.h"

#include <memory>

struct ReplayInPlay {
    // Read before the window opens; Run hands it to StartReplay once the scene is set up.
    std::unique_ptr<LapRecording> pending;
    std::unique_ptr<LapPlayback> playback;
    ReplayPacer pacer;
};
