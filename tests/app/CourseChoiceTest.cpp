// Which course a run races, from the command line, a replay and the settings,
// and every way that cannot go on as asked: one line each, before any window.
#include "app/CourseChoice.h"
#include "track/BuiltInCourses.h"

#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testsupport::TempFolder;
using testsupport::WriteFile;

// The built-in chicanes file under another id.
std::string ChicanesAs(const std::string& id)
{
    // A copy of its own, since the id is replaced in place. Index 2 has to be the chicanes file,
    // or the search below finds nothing.
    std::string text(BuiltInCourseFiles()[2].text);
    const std::string from = "id = \"chicanes\"";
    const size_t at = text.find(from);
    // An ASSERT cannot stand in a function that returns a value. If the id line is missing, the
    // replace below throws std::out_of_range, so the test still fails.
    EXPECT_NE(at, std::string::npos);
    return text.replace(at, from.size(), "id = \"" + id + "\"");
}

// Sets just the id and digest; the other fields keep their defaults.
LapRecording DrivenOn(const std::string& id, std::uint64_t digest)
{
    LapRecording lap;
    lap.courseId = id;
    lap.courseDigest = digest;
    return lap;
}

} // namespace

TEST(CourseChoice, TheCommandLineThenTheReplayThenTheSettingsChoose)
{
    TempFolder folder;
    const std::vector<Course>& courses = BuiltInCourses();
    // Stops here on a wrong count, because courses[1] is read next.
    ASSERT_EQ(courses.size(), 3u);
    const std::uint64_t sweepers = courses[1].digest;
    const std::string mine = (folder.path / "mine.toml").string();
    WriteFile(mine, ChicanesAs("mine"));
    const std::string copy = (folder.path / "copy.toml").string();
    // Replacing the id with itself leaves the built-in text unchanged, so this file counts as the
    // built-in course and fromFile stays false.
    WriteFile(copy, ChicanesAs("chicanes"));
    const std::string impostor = (folder.path / "impostor.toml").string();
    // A known id over another course's content: the id matches sweepers but the rest does not.
    WriteFile(impostor, ChicanesAs("sweepers"));
    const std::string broken = (folder.path / "broken.toml").string();
    WriteFile(broken, "id = \"broken\"\nname = 3\n");
    const LapRecording oldLap = DrivenOn("original", LapRecording::kNoDigest);
    const LapRecording onSweepers = DrivenOn("sweepers", sweepers);
    // Flipping the lowest bit gives a digest that differs from the current one, whatever that is.
    const LapRecording changed = DrivenOn("sweepers", sweepers ^ 1);
    const LapRecording gone = DrivenOn("gone", 7);

    struct Case {
        const char* name;
        std::optional<std::string> asked;
        // Null for no replay; otherwise points at one of the laps above.
        const LapRecording* replay;
        std::string lastRaced;
        std::string raced;   // empty: refused
        std::string message; // the refusal or the notice, as far as it must read
        bool fromFile = false;
    };
    // Rows with an empty raced must carry a message, since an empty one would match any refusal.
    const Case cases[] = {
        {"the course last raced", {}, nullptr, "sweepers", "sweepers", ""},
        {"a course raced last that is gone", {}, nullptr, "gone", "original",
         "the course \"gone\" raced last is not here; racing Dusk Loop"},
        {"an id on the command line over the settings", "chicanes", nullptr, "sweepers", "chicanes", ""},
        {"an unknown id", "nope", nullptr, "original", "",
         "--course nope: no course has that id, and there is no such course file (--list-courses lists them)"},
        {"a course file of a new course", mine, nullptr, "original", "mine", "", true},
        {"a course file of a course there is, unchanged", copy, nullptr, "original", "chicanes", ""},
        {"a course file taking another course's id", impostor, nullptr, "original", "",
         impostor + ": the id \"sweepers\" is another course's"},
        {"a course file that cannot be read", broken, nullptr, "original", "", broken + ":2:"},
        {"a replay over the settings", {}, &onSweepers, "chicanes", "sweepers", ""},
        {"a lap from before courses", {}, &oldLap, "chicanes", "original", ""},
        {"a replay and the same course asked", "sweepers", &onSweepers, "original", "sweepers", ""},
        {"a replay and another course asked", "chicanes", &onSweepers, "original", "",
         "--course chicanes: lap.replay was driven on the course \"sweepers\""},
        {"a replay of a course that has changed", {}, &changed, "original", "",
         "lap.replay: the lap was driven on the course \"sweepers\", which has changed since"},
        {"a replay of a course that is gone", {}, &gone, "original", "",
         "lap.replay: the lap was driven on the course \"gone\", which is not here"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CourseChoice choice = CourseChoice::Make(courses, c.asked, c.replay, "lap.replay", c.lastRaced);
        if (c.raced.empty()) {
            EXPECT_FALSE(choice.course);
            // rfind from position 0 can match only at the start, so message is a prefix here and
            // the rest of the wording is free.
            EXPECT_EQ(choice.refusal.rfind(c.message, 0), 0u) << choice.refusal;
            EXPECT_EQ(choice.refusal.find('\n'), std::string::npos);
            continue;
        }
        // The course is dereferenced next, so a refusal here ends the whole test, later rows
        // included.
        ASSERT_TRUE(choice.course) << choice.refusal;
        EXPECT_EQ(choice.course->id, c.raced);
        // Compared in full, unlike a refusal: an empty message means there must be no notice.
        EXPECT_EQ(choice.notice, c.message);
        EXPECT_EQ(choice.fromFile, c.fromFile);
    }
}
