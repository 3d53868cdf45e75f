#pragma once
// The lap being driven and what the last one came to: its recording, made
// from its first update that moves the race to its end (or a restart; never
// in a replay), the game time it has driven, and the last finished lap
// against the best, for the end screen.
#include "files/Records.h"
#include "gameplay/LapRecorder.h"

#include <memory>

struct LapBeingKept {
    std::unique_ptr<LapRecorder> recorder;
    // Game time in ms the lap has driven: the sum of the frame times of the
    // updates that moved the race since it started. The ghost stands where
    // the best lap stood after as much of its own time.
    double ms = 0.0;
    LapOutcome outcome;
};
