// The records and the best lap kept together: the best is whichever of the
// two files says more, a lap replaces best.replay only when it beats the lap
// held there, and two games at once each count their laps over what the other
// kept, under the folder's lock.
#include "files/LapKeeper.h"
#include "files/FolderLock.h"
#include "files/RecordsFile.h"
#include "gameplay/ReplayFile.h"
#include "support/Laps.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sstream>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

LapRecording ScoredLap(int score, int frames = 3) { return testsupport::ScoredLap(score, frames); }

// Puts a lap on disk directly, past LapKeeper and its lock, to set up what an earlier run left.
void Keep(const fs::path& file, const LapRecording& lap) { WriteFile(file, testsupport::ReplayBytes(lap)); }

int Lines(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// The members are initialised in the order declared, the paths building on those before them, so
// temp must stay first and dir ahead of records and best.
struct Folder {
    TempFolder temp;
    fs::path dir = temp.path / "rainlap";
    fs::path records = dir / "records.toml";
    fs::path best = dir / "best.replay";

    Records KeptRecords()
    {
        std::ostringstream ignored;
        return RecordsFile(records, ignored).Read();
    }
    int KeptLapScore()
    {
        std::string error;
        const std::optional<LapRecording> lap = ReplayFile::Read(best, error);
        // A missing or unreadable lap gives -100, which no test here expects, so it fails the
        // comparison with 20 or 33.
        return lap ? lap->score : -100;
    }
};

} // namespace

TEST(LapKeeper, ABestLapIsNeverReplacedByALesserOneWhateverTheRecordsSay)
{
    struct Case {
        const char* name;
        std::string records;
        bool setAside; // the records file could not be used at all
    };
    // The lap on disk scores 50 in each case, and the records fail to say so in a different way:
    // unparsable, out of range, lower, or absent.
    const Case cases[] = {
        {"records garbled by a hand edit", "best_score = = 3\n", true},
        {"a best out of range", "best_score = 501\nlaps_finished = 4\n", false},
        {"a best lower than the lap's (the records write failed)", "best_score = 10\nlaps_finished = 4\n", false},
        {"no records at all", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder f;
        Keep(f.best, ScoredLap(50, 7));
        if (!c.records.empty())
            WriteFile(f.records, c.records);
        const std::string keptLap = ReadFile(f.best);
        std::ostringstream report;
        LapKeeper keeper(f.dir, report);

        LapKeeper::Kept kept = keeper.Read(true);
        EXPECT_EQ(kept.records.bestScore, 50) << "the best is rebuilt from the lap";
        ASSERT_TRUE(kept.bestLap);
        EXPECT_EQ(kept.bestLap->score, 50);
        if (c.setAside) {
            EXPECT_EQ(ReadFile(f.dir / "records.toml.broken"), c.records);
            EXPECT_EQ(f.KeptRecords().bestScore, 50) << "rebuilt at once";
        }

        const LapRecording lesser = ScoredLap(2);
        // `kept` goes in as Read left it, with a best of 50, so a score of 2 must change neither
        // the lap nor the best in the records.
        const LapOutcome outcome = keeper.Finish(2, 5000, &lesser, kept);
        EXPECT_FALSE(outcome.setsBest);
        EXPECT_EQ(outcome.best, 50);
        EXPECT_EQ(ReadFile(f.best), keptLap);
        EXPECT_EQ(f.KeptRecords().bestScore, 50);
        // Even with no records file at the start, there has to be one once the lap is finished.
        EXPECT_TRUE(fs::exists(f.records));
    }
}

TEST(LapKeeper, ABetterLapReplacesTheBestWithItsScore)
{
    Folder f;
    Keep(f.best, ScoredLap(20));
    std::ostringstream report;
    LapKeeper keeper(f.dir, report);
    LapKeeper::Kept kept = keeper.Read(true);
    LapRecording better = ScoredLap(33, 5);
    better.score = LapRecording::kUnknownScore; // the keeper gives it the score it made
    const LapOutcome outcome = keeper.Finish(33, 5000, &better, kept);
    EXPECT_TRUE(outcome.newBest);
    EXPECT_EQ(f.KeptLapScore(), 33);
    EXPECT_EQ(f.KeptRecords().bestScore, 33);
    // Finish updates `kept` in place, so the caller has the new lap without a second Read.
    ASSERT_TRUE(kept.bestLap);
    EXPECT_EQ(kept.bestLap->score, 33);
    EXPECT_EQ(report.str(), "");
}

TEST(LapKeeper, TwoGamesAtOnceKeepTheHigherBestAndCountEveryLap)
{
    Folder f;
    {
        Records start;
        start.FinishLap(10, 1000);
        std::ostringstream ignored;
        RecordsFile(f.records, ignored).Write(start);
    }
    std::ostringstream report;
    LapKeeper a(f.dir, report), b(f.dir, report);
    // Both read before either finishes, so each starts from a best of 10 and one finished lap.
    LapKeeper::Kept keptA = a.Read(true), keptB = b.Read(true);
    ASSERT_EQ(keptA.records.bestScore, 10);

    const LapRecording lapB = ScoredLap(20, 4), lapA = ScoredLap(15, 5);
    EXPECT_TRUE(b.Finish(20, 2000, &lapB, keptB).newBest);
    // 15 beats the 10 in keptA but not the 20 that b has just written, so Finish has to look at
    // the files again before it judges the lap.
    const LapOutcome outcomeA = a.Finish(15, 3000, &lapA, keptA);
    EXPECT_FALSE(outcomeA.setsBest) << "A knew only the 10 it read at start";
    EXPECT_EQ(outcomeA.best, 20);
    EXPECT_EQ(f.KeptRecords().bestScore, 20);
    // One lap from the start and one from each game. Counting A's lap over the copy it read at the
    // start would give 2 and lose B's lap.
    EXPECT_EQ(f.KeptRecords().lapsFinished, 3);
    EXPECT_EQ(f.KeptLapScore(), 20);
    ASSERT_TRUE(keptA.bestLap);
    EXPECT_EQ(keptA.bestLap->score, 20) << "A's ghost drives the best kept";
    EXPECT_EQ(report.str(), "");
}

TEST(LapKeeper, AGameThatCannotHaveTheLockKeepsNothingAndSaysSoOnce)
{
    Folder f;
    Keep(f.best, ScoredLap(20));
    std::ostringstream report;
    // The lock stays held through the whole of Finish, so a short limit of 50 ms just keeps the
    // test quick.
    LapKeeper keeper(f.dir, report, std::chrono::milliseconds(50));
    LapKeeper::Kept kept = keeper.Read(true);
    // Read may or may not have written a records file; an empty string stands for none, here and
    // in the check afterwards.
    const std::string recordsBefore = fs::exists(f.records) ? ReadFile(f.records) : "";
    const std::string lapBefore = ReadFile(f.best);

    // Another game holds it (a lock of another open file, as another process's is).
    const int other = open((f.dir / FolderLock::kName).c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(other, 0);
    // flock belongs to the open file and not to the process, so this second open blocks the keeper
    // even though both run in one process.
    ASSERT_EQ(flock(other, LOCK_EX), 0);
    const LapRecording better = ScoredLap(40);
    const LapOutcome outcome = keeper.Finish(40, 5000, &better, kept);
    close(other);

    // 40 beats the 20 in `kept`, and that is judged even though nothing could be written.
    EXPECT_TRUE(outcome.newBest) << "the end screen still tells the lap's worth";
    // One line covers both files that were not kept.
    EXPECT_EQ(Lines(report.str()), 1) << report.str();
    EXPECT_NE(report.str().find(FolderLock::kName), std::string::npos) << report.str();
    EXPECT_EQ(fs::exists(f.records) ? ReadFile(f.records) : "", recordsBefore);
    EXPECT_EQ(ReadFile(f.best), lapBefore);
}

TEST(LapKeeper, LapsKeptBeforeCoursesMoveIntoTheCoursesFolderOnceAndAreNeverLost)
{
    struct Case {
        const char* name;
        bool earlierRecords, earlierBest; // in the data folder itself
        bool keptRecords, keptBest;       // already in the course's folder
    };
    // Records and best lap are dealt with separately. In the fourth case the course already has
    // records with a best of 20, which stay, while its missing best lap is filled with the earlier
    // one of score 12.
    const Case cases[] = {
        {"a first start after the change", true, true, false, false},
        {"records only", true, false, false, false},
        {"both moved before, an older game wrote anew since", true, true, true, true},
        {"a best lap set later by an older game", false, true, true, false},
        {"nothing kept anywhere", false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder earlier;
        const fs::path course = earlier.dir / "laps" / "original";
        const std::string oldRecords = "best_score = 12\nlaps_finished = 3\n";
        const std::string newRecords = "best_score = 20\nlaps_finished = 9\n";
        if (c.earlierRecords)
            WriteFile(earlier.records, oldRecords);
        if (c.earlierBest)
            Keep(earlier.best, ScoredLap(12, 4));
        if (c.keptRecords)
            WriteFile(course / "records.toml", newRecords);
        if (c.keptBest)
            Keep(course / "best.replay", ScoredLap(20, 5));
        const std::string oldLap = c.earlierBest ? ReadFile(earlier.best) : "";
        const std::string newLap = c.keptBest ? ReadFile(course / "best.replay") : "";

        std::ostringstream report;
        LapKeeper keeper(course, report);
        keeper.TakeOverFrom(earlier.dir);
        keeper.TakeOverFrom(earlier.dir); // a second start changes nothing
        EXPECT_EQ(report.str(), "");

        // Files already with the course win over earlier ones. Where neither exists the expected
        // text is empty, which counts on ReadFile giving an empty string for a missing file.
        EXPECT_EQ(ReadFile(course / "records.toml"), c.keptRecords ? newRecords : c.earlierRecords ? oldRecords : "");
        // With both present the earlier file stays where it was, so the laps in it are not lost.
        EXPECT_EQ(fs::exists(earlier.records), c.earlierRecords && c.keptRecords) << "moved only where nothing was";
        EXPECT_EQ(ReadFile(course / "best.replay"), c.keptBest ? newLap : oldLap);
        EXPECT_EQ(fs::exists(earlier.best), c.earlierBest && c.keptBest);
        EXPECT_EQ(fs::exists(course), c.earlierRecords || c.earlierBest || c.keptRecords || c.keptBest)
            << "no folder is made for nothing";
    }
}

TEST(LapKeeper, LapsThatCannotBeMovedStayWhereTheyAreWithALine)
{
    Folder earlier;
    WriteFile(earlier.records, "best_score = 12\n");
    // A plain file where the course's folder would go.
    WriteFile(earlier.dir / "laps", "");
    std::ostringstream report;
    LapKeeper keeper(earlier.dir / "laps" / "original", report);
    keeper.TakeOverFrom(earlier.dir);
    EXPECT_EQ(ReadFile(earlier.records), "best_score = 12\n");
    // Just the records are there to move; the absent best lap adds no line.
    EXPECT_EQ(Lines(report.str()), 1) << report.str();
    EXPECT_NE(report.str().find("records.toml"), std::string::npos) << report.str();
}
