#include "files/LapKeeper.h"

#include "files/BestLapFile.h"
#include "files/FolderLock.h"
#include "files/RecordsFile.h"
#include "files/SafeFileWriter.h"

#include <optional>
#include <utility>

namespace fs = std::filesystem;

namespace {

// The best lap's score where the records say less (or nothing).
bool TakeBestFromLap(Records& records, const LapRecording* lap)
{
    if (!lap || lap->score == LapRecording::kUnknownScore || lap->score > LapKeeper::kMostCoins)
        return false;
    if (records.bestScore != Records::kNoBest && records.bestScore >= lap->score)
        return false;
    records.bestScore = lap->score;
    return true;
}

} // namespace

LapKeeper::LapKeeper(fs::path folder, std::ostream& out, std::chrono::milliseconds wait)
    : dataDir(std::move(folder)), report(out), lockWait(wait)
{
}

void LapKeeper::TakeOverFrom(const fs::path& earlier)
{
    const auto there = [](const fs::path& file) {
        std::error_code code;
        return fs::exists(fs::symlink_status(file, code));
    };
    const auto waiting = [&](const fs::path& kept) { return there(earlier / kept.filename()) && !there(kept); };
    const fs::path files[] = {RecordsPath(), BestLapPath()};
    if (!waiting(files[0]) && !waiting(files[1]))
        return;
    std::string error;
    const std::optional<FolderLock> lock = FolderLock::Take(earlier, lockWait, error);
    if (!lock) {
        report << "rainlap: " << error << "; the laps kept in " << earlier.string() << " stay there" << std::endl;
        return;
    }
    // Looked at again under the lock: another game may have moved them meanwhile.
    for (const fs::path& kept : files) {
        if (waiting(kept) && !SafeFileWriter::Move(earlier / kept.filename(), kept, error))
            report << "rainlap: " << error << "; it stays where it is" << std::endl;
    }
}

LapKeeper::Kept LapKeeper::Read(bool withBestLap)
{
    Kept kept;
    RecordsFile records(RecordsPath(), report);
    kept.records = records.Read();
    BestLapFile best(BestLapPath(), report);
    std::optional<LapRecording> lap = best.Read();
    if (lap && withBestLap)
        kept.bestLap = std::make_shared<const LapRecording>(*lap);
    const bool unusable = records.Unusable();
    if (TakeBestFromLap(kept.records, lap ? &*lap : nullptr) && unusable) {
        // Rebuilt now, while the lap that says so is at hand; the unusable
        // file is kept beside it.
        std::string error;
        if (std::optional<FolderLock> lock = FolderLock::Take(dataDir, lockWait, error))
            records.Write(kept.records);
    }
    return kept;
}

LapOutcome LapKeeper::Finish(int score, std::int64_t now, const LapRecording* lap, Kept& kept)
{
    std::string error;
    const std::optional<FolderLock> lock = FolderLock::Take(dataDir, lockWait, error);
    if (!lock) {
        report << "rainlap: " << error << "; this lap is not kept" << std::endl;
        return kept.records.FinishLap(score, now);
    }
    RecordsFile recordsFile(RecordsPath(), report);
    Records records = recordsFile.Read();
    BestLapFile bestFile(BestLapPath(), report);
    std::optional<LapRecording> keptLap = bestFile.Read();
    const bool bestKnown = records.bestScore != Records::kNoBest;
    TakeBestFromLap(records, keptLap ? &*keptLap : nullptr);

    const LapOutcome outcome = records.FinishLap(score, now);
    std::shared_ptr<const LapRecording> bestLap = keptLap ? std::make_shared<const LapRecording>(std::move(*keptLap))
                                                          : kept.bestLap;
    const bool beatsKeptLap = !bestLap || bestLap->score == LapRecording::kUnknownScore || score > bestLap->score;
    if (lap && outcome.setsBest && beatsKeptLap) {
        LapRecording scored = *lap;
        scored.score = score;
        // A lap kept by an older game says nothing of its score; when the
        // records cannot vouch for it either, it is kept beside the new one.
        bool room = true;
        if (bestLap && bestLap->score == LapRecording::kUnknownScore && !bestKnown) {
            fs::path aside;
            room = SafeFileWriter::SetAside(BestLapPath(), error, &aside);
            if (!room)
                report << "rainlap: " << error << "; the new best lap is not kept" << std::endl;
            else if (!aside.empty())
                report << "rainlap: " << BestLapPath().string() << ": a best lap of unknown score was kept as "
                       << aside.string() << std::endl;
        }
        if (room && bestFile.Write(scored))
            bestLap = std::make_shared<const LapRecording>(std::move(scored));
    }
    recordsFile.Write(records);
    kept.records = records;
    // The same lap read again stays the same object, so the ghost is not worked out anew.
    if (!kept.bestLap || !bestLap || !(*kept.bestLap == *bestLap))
        kept.bestLap = bestLap;
    return outcome;
}
