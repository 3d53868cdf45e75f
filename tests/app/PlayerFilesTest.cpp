// The laps kept per course: each course's records and best lap in a folder of
// its own, the laps kept before courses found on the first course, and a lap
// on one course never changing what another keeps.
#include "app/PlayerFiles.h"

#include "support/Laps.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

TEST(PlayerFiles, EachCourseKeepsItsOwnLapsAndTheFirstFindsTheOnesKeptBefore)
{
    TempFolder home;
    PlayerFiles files;
    files.paths.dataDir = home.path / "rainlap";
    // What a game kept before courses: a best of 12 and its lap, in the data folder itself.
    WriteFile(files.paths.dataDir / "records.toml", "best_score = 12\nlaps_finished = 3\n");
    WriteFile(files.paths.dataDir / "best.replay", testsupport::ReplayBytes(testsupport::ScoredLap(12, 4)));
    std::ostringstream report;

    // The first start races another course: the earlier laps go to the first course all the same.
    files.OpenCourse("chicanes", true, report);
    EXPECT_EQ(files.records.bestScore, Records::kNoBest);
    files.OpenCourse("original", true, report);
    EXPECT_EQ(files.records.bestScore, 12);
    EXPECT_EQ(files.records.lapsFinished, 3);
    ASSERT_TRUE(files.bestLap);
    EXPECT_EQ(files.bestLap->score, 12);
    EXPECT_FALSE(fs::exists(files.paths.dataDir / "records.toml")) << "moved, not copied";

    files.OpenCourse("sweepers", true, report);
    EXPECT_EQ(files.records.bestScore, Records::kNoBest) << "another course starts with nothing";
    EXPECT_FALSE(files.bestLap);
    LapRecording lap = testsupport::ScoredLap(0, 5);
    lap.courseId = "sweepers";
    const LapOutcome outcome = files.FinishLap(30, 2000, lap);
    EXPECT_TRUE(outcome.setsBest);
    EXPECT_EQ(files.records.bestScore, 30);

    files.OpenCourse("original", true, report);
    EXPECT_EQ(files.records.bestScore, 12) << "a lap on another course changes nothing here";
    EXPECT_EQ(files.bestLap->score, 12);
    files.OpenCourse("sweepers", true, report);
    EXPECT_EQ(files.records.bestScore, 30);
    ASSERT_TRUE(files.bestLap);
    EXPECT_EQ(files.bestLap->courseId, "sweepers");
    EXPECT_NE(ReadFile(files.paths.CourseLapsDir("sweepers") / "records.toml").find("best_score = 30"),
              std::string::npos);
    EXPECT_EQ(report.str(), "");

    // Without a data folder laps are counted for the run only.
    PlayerFiles none;
    none.OpenCourse("original", true, report);
    EXPECT_FALSE(none.keeper);
    EXPECT_TRUE(none.FinishLap(5, 1, std::nullopt).setsBest);
}
