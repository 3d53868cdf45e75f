// The best score and its file: which lap sets or beats the best, what is kept
// across a write and a read, and what a bad records file gives.
#include "files/RecordsFile.h"
#include "support/ReportLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <limits>
#include <sstream>

namespace {

// Plays laps against a Records value and passes records through their TOML text, checking the best
// score, the lap count, the time of the best and the lines reported. This helper gives a starting
// point with a best already set and the other fields at their defaults. The tests of bad or
// extreme values hand text straight to RecordsFile::FromText, and one test goes through a real
// file with Write and Read. Reports go to a string stream, where an empty string means that
// nothing was complained about.
Records WithBest(int best)
{
    Records records;
    records.bestScore = best;
    return records;
}

} // namespace

TEST(RecordsTest, OnlyALapThatBeatsAnEarlierBestIsANewBest)
{
    struct Case {
        const char* name;
        Records before;
        int score;
        int best;
        // True when an earlier best was beaten, while setsBest is also true for a first lap, which
        // had none to beat.
        bool newBest;
        bool setsBest;
    };
    const Case cases[] = {
        {"the very first lap sets the best without beating anything", Records{}, 18, 18, false, true},
        {"a first lap of nothing is still the best so far", Records{}, 0, 0, false, true},
        {"beating a kept best", WithBest(10), 18, 18, true, true},
        {"a lap that scored less", WithBest(18), 11, 18, false, false},
        {"equalling the best does not beat it", WithBest(18), 18, 18, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because FinishLap changes the records and the checks below still need the state
        // before it.
        Records records = c.before;
        const LapOutcome outcome = records.FinishLap(c.score, 1000);
        EXPECT_EQ(outcome.best, c.best);
        EXPECT_EQ(outcome.newBest, c.newBest);
        EXPECT_EQ(outcome.setsBest, c.setsBest);
        EXPECT_EQ(records.bestScore, c.best);
        EXPECT_EQ(records.lapsFinished, c.before.lapsFinished + 1);
        // The time moves to 1000 just when this lap became the best. Beating 10 with 18 moves it;
        // equalling 18 with 18 gives the same best but keeps the earlier time.
        EXPECT_EQ(records.bestMadeAt, c.score == c.best && c.score != c.before.bestScore ? 1000 : c.before.bestMadeAt);
    }
}

TEST(RecordsTest, WhatIsWrittenIsReadBackAndSurvivesAnotherStart)
{
    testsupport::TempFolder temp;
    // The rainlap folder is not made here beforehand, so Write has to cope with its absence.
    const auto target = temp.path / "rainlap/records.toml";
    std::ostringstream report;
    Records records;
    records.FinishLap(10, 1'700'000'000);
    records.FinishLap(18, 1'800'000'123);
    records.FinishLap(11, 1'900'000'000);
    ASSERT_TRUE(RecordsFile(target, report).Write(records));

    // A second RecordsFile does the reading, so the values can come from the file alone and not
    // from the object that wrote them.
    const Records read = RecordsFile(target, report).Read();
    EXPECT_EQ(read.bestScore, 18);
    EXPECT_EQ(read.lapsFinished, 3);
    // The time of the lap that scored 18, not of the later lap that scored 11.
    EXPECT_EQ(read.bestMadeAt, 1'800'000'123);
    EXPECT_EQ(report.str(), "");
}

TEST(RecordsTest, TheLapCountStopsAtItsLargest)
{
    // A count at the top, as a hand edit may leave it: the next lap cannot overflow it.
    std::ostringstream report;
    // The path serves as the name in reports; the text itself is passed in below.
    PlayerFile file("/nowhere/records.toml", report);
    Records records = RecordsFile::FromText("laps_finished = 9223372036854775807\n", file);
    ASSERT_EQ(records.lapsFinished, std::numeric_limits<std::int64_t>::max());
    // The text holds no best score, so this lap still sets one although the count can go no
    // higher.
    EXPECT_TRUE(records.FinishLap(3, 100).setsBest);
    EXPECT_EQ(records.lapsFinished, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(report.str(), "");
}

TEST(RecordsTest, BadValuesAreReportedByLineAndLeftAtTheirDefaults)
{
    struct Case {
        const char* name;
        std::string text;
        int best;
        std::int64_t laps;
        std::int64_t madeAt;
        std::vector<std::string> reported; // the start of each line after "rainlap: FILE"
    };
    const std::vector<Case> cases = {
        {"all in order", "best_score = 12\nlaps_finished = 4\nbest_made_at = 2026-01-02T03:04:05+01:00\n", 12, 4,
         1767319445, {}},
        {"more coins than any course has", "best_score = 501\nlaps_finished = 4\n", Records::kNoBest, 4, 0,
         {":1: 'best_score' is 501"}},
        {"a negative count and a wrong type", "laps_finished = -1\nbest_score = \"18\"\n", Records::kNoBest, 0, 0,
         {":2: 'best_score' should be a whole number; left out", ":1: 'laps_finished' is -1, below 0; using 0"}},
        {"a date without its offset", "best_score = 3\n\nbest_made_at = 2026-01-02T03:04:05\n", 3, 0, 0,
         {":3: 'best_made_at' should be"}},
        {"an unknown key", "best_score = 5\ncheat = true\n", 5, 0, 0, {":2: unknown key 'cheat'"}},
        // A quoted key may hold any character: none reaches the terminal as itself.
        {"a terminal's escape in a key", "best_score = 5\n\"\\u001b[2J\\u0007\" = 1\n", 5, 0, 0,
         {":2: unknown key '\\x1b[2J\\x07'"}},
        {"not TOML at all", "best_score = 5\n]]garbage[[\n", Records::kNoBest, 0, 0, {":2: "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ostringstream report;
        PlayerFile file("/nowhere/records.toml", report);
        const Records read = RecordsFile::FromText(c.text, file);
        EXPECT_EQ(read.bestScore, c.best);
        EXPECT_EQ(read.lapsFinished, c.laps);
        EXPECT_EQ(read.bestMadeAt, c.madeAt);
        // The list must match the report in order, and an empty list stands for a silent read.
        testsupport::ExpectReportLines(report.str(), "/nowhere/records.toml", c.reported);
    }
}
