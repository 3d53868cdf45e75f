#pragma once
// The laps the game keeps in the data folder: the records (records.toml) and
// the best lap's replay (best.replay), which carries its own score. The two
// agree on the best: whichever says more wins, so a records file set aside
// or written by an older game is rebuilt from the best lap, and a lap only
// replaces best.replay when it beats the lap held there.
//
// Every change is made under the folder's lock (FolderLock) from what is kept
// at that moment, so two games finishing laps one after the other keep the
// higher best and its lap, and both laps are counted. A game that cannot have
// the lock in time keeps nothing of that lap and says so in one line.
#include "files/Records.h"
#include "gameplay/LapRecording.h"
#include "track/Course.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>

class LapKeeper {
public:
    static constexpr std::chrono::milliseconds kLockWait{3000};
    static constexpr int kMostCoins = static_cast<int>(Course::kMostCoins);

    LapKeeper(std::filesystem::path dataDir, std::ostream& report, std::chrono::milliseconds lockWait = kLockWait);

    struct Kept {
        Records records;
        // Null when there is none, or when it was not asked for.
        std::shared_ptr<const LapRecording> bestLap;
    };
    // What is kept now; problems reported. A records file that could not be
    // used is set aside and written again from what best.replay says.
    Kept Read(bool withBestLap);

    // Counts a finished lap of `score` (at `now`) and, when it beats the lap
    // kept, keeps `lap` with its score as best.replay. `kept` becomes what is
    // kept afterwards (as it was, plus this lap, when nothing could be kept).
    LapOutcome Finish(int score, std::int64_t now, const LapRecording* lap, Kept& kept);

    // Moves the laps a game kept in `earlier` before laps were kept per course
    // (records.toml and best.replay) into this folder, each only when this
    // folder has no file of that name yet: what was kept is never lost, and a
    // file moved once is never moved again over what was kept here since.
    // Done under the earlier folder's lock, as that game wrote there.
    void TakeOverFrom(const std::filesystem::path& earlier);

    std::filesystem::path RecordsPath() const { return dataDir / "records.toml"; }
    std::filesystem::path BestLapPath() const { return dataDir / "best.replay"; }

private:
    std::filesystem::path dataDir;
    std::ostream& report;
    std::chrono::milliseconds lockWait;
};
