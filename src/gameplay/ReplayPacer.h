#pragma once
// Paces a recorded lap to the wall clock: each drawn frame is told how long the
// frame before it took, and answers how many of the lap's updates are now due,
// those whose end (the sum of the frame times up to and including theirs) the
// clock has reached. A slow machine runs several updates a drawn frame, a fast
// one draws the same state again, and either way the lap shows at the speed it
// was driven and never ahead of the clock.
#include "gameplay/LapRecording.h"

#include <cstddef>
#include <vector>

class ReplayPacer {
public:
    ReplayPacer() = default;
    explicit ReplayPacer(const LapRecording& lap);

    // The clock has moved on by `ms`: how many more updates it has now reached.
    std::size_t Due(double ms);
    // Every update of the lap has been due.
    bool Done() const { return next == frameMs.size(); }

private:
    std::vector<float> frameMs;
    std::size_t next = 0;
    double clock = 0.0;
    double played = 0.0;
};
