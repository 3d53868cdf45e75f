#pragma once
// The player's records: the best score, the laps finished, when the best was
// made. Plain data with the one rule that changes it.
#include <cstdint>

// What one finished lap did to the records, for the end screen.
struct LapOutcome {
    int best = 0;
    // This lap beat a best kept from an earlier lap. The very first lap sets
    // the best without beating anything.
    bool newBest = false;
    // This lap's score is the best now: a new best, or the very first lap's.
    bool setsBest = false;
};

struct Records {
    static constexpr int kNoBest = -1;

    int bestScore = kNoBest;
    std::int64_t lapsFinished = 0;
    std::int64_t bestMadeAt = 0; // seconds since 1970 (UTC); 0 while unknown

    // Counts a lap that scored `score`, finished at `now`.
    LapOutcome FinishLap(int score, std::int64_t now);
};
