#pragma once
// The player's files as the application uses them: where they are, the
// settings file, and what is kept of the laps on the course being raced (its
// records and best lap, in that course's own folder). Without a data folder
// (no home, tests, the benchmark) laps are counted here only.
#include "app/SettingsFile.h"
#include "files/LapKeeper.h"
#include "files/PlayerPaths.h"
#include "files/Records.h"
#include "gameplay/LapRecording.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

class PlayerFiles {
public:
    // The course whose laps were kept in the data folder itself, before each
    // course had its own folder: the one laps from before courses were driven on.
    static constexpr const char* kFirstCourse = LapRecording::kFirstCourse;

    // Keeps the laps of course `courseId` from now on and reads what is kept
    // of them: the records, and the best lap unless `withBestLap` is false (a
    // replay neither shows nor replaces it). Laps kept before there were
    // courses are moved to the first course's folder first. Problems go to
    // `report`.
    void OpenCourse(const std::string& courseId, bool withBestLap, std::ostream& report);
    // Counts a finished lap of `score`, and keeps `lap` when it is the best.
    LapOutcome FinishLap(int score, std::int64_t now, std::optional<LapRecording> lap);

    PlayerPaths paths;
    std::unique_ptr<SettingsFile> settingsFile;
    // The course's records and best.replay; null without a data folder.
    std::unique_ptr<LapKeeper> keeper;
    Records records;
    // The course's best lap, which the ghost car drives; null while there is
    // none. Replaced when a lap sets a new best.
    std::shared_ptr<const LapRecording> bestLap;
};
