#include "app/PlayerFiles.h"

#include <utility>

void PlayerFiles::OpenCourse(const std::string& courseId, bool withBestLap, std::ostream& report)
{
    records = Records{};
    bestLap.reset();
    keeper.reset();
    if (paths.dataDir.empty())
        return;
    // Whichever course comes first, laps kept before there were courses go
    // to the first course's folder: a start on another course must not leave
    // them where a later start would no longer look.
    LapKeeper(paths.CourseLapsDir(kFirstCourse), report).TakeOverFrom(paths.dataDir);
    keeper = std::make_unique<LapKeeper>(paths.CourseLapsDir(courseId), report);
    LapKeeper::Kept kept = keeper->Read(withBestLap);
    records = kept.records;
    bestLap = std::move(kept.bestLap);
}

LapOutcome PlayerFiles::FinishLap(int score, std::int64_t now, std::optional<LapRecording> lap)
{
    if (keeper) {
        LapKeeper::Kept kept{records, bestLap};
        const LapOutcome outcome = keeper->Finish(score, now, lap ? &*lap : nullptr, kept);
        records = kept.records;
        bestLap = std::move(kept.bestLap);
        return outcome;
    }
    const LapOutcome outcome = records.FinishLap(score, now);
    if (outcome.setsBest && lap)
        bestLap = std::make_shared<const LapRecording>(std::move(*lap));
    return outcome;
}
