#include "files/Records.h"

LapOutcome Records::FinishLap(int score, std::int64_t now)
{
    ++lapsFinished;
    const bool hadBest = bestScore != kNoBest;
    const bool beaten = !hadBest || score > bestScore;
    if (beaten) {
        bestScore = score;
        bestMadeAt = now;
    }
    return {bestScore, hadBest && beaten, beaten};
}
