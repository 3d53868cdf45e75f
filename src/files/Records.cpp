#include "files/Records.h"

#include <limits>

LapOutcome Records::FinishLap(int score, std::int64_t now)
{
    // A count read from a hand-edited file may stand at the top already.
    if (lapsFinished < std::numeric_limits<std::int64_t>::max())
        ++lapsFinished;
    const bool hadBest = bestScore != kNoBest;
    const bool beaten = !hadBest || score > bestScore;
    if (beaten) {
        bestScore = score;
        bestMadeAt = now;
    }
    return {bestScore, hadBest && beaten, beaten};
}
