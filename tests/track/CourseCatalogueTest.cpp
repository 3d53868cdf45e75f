// The courses the game offers: the built-in ones, each read from the file
// compiled in and passing every check, then the player's files in name order,
// a bad one or one whose id is taken left out with a line.
#include "track/CourseCatalogue.h"
#include "track/BuiltInCourses.h"
#include "track/CourseCheck.h"
#include "track/CourseFile.h"

#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

namespace {

// A short loop whose id is `id`, or with `brokenLine` replacing line 5 (its first piece).
std::string Loop(const std::string& id, const std::string& brokenLine = "  { line = 100 },")
{
    return "id = \"" + id + "\"\nname = \"A Loop\"\nstart = [0, 0]\npieces = [\n" + brokenLine +
           "\n  { arc = { radius = 30, degrees = 180 } },\n  { line = 100 },\n"
           "  { arc = { radius = 30, degrees = 90 } },\n  { close = true },\n]\n";
}

} // namespace

TEST(BuiltInCourses, EachIsItsSourceFileReadAndCheckedUnderItsOwnId)
{
    const std::span<const BuiltInCourseFile> files = BuiltInCourseFiles();
    const std::vector<Course>& courses = BuiltInCourses();
    // Asserted before the loop, which uses one index for the files, the courses and the three
    // names.
    ASSERT_EQ(files.size(), 3u);
    ASSERT_EQ(courses.size(), files.size());
    // The order counts as well as the names: the original has to come first.
    const char* const names[] = {"original.toml", "sweepers.toml", "chicanes.toml"};
    std::set<std::string> ids;
    for (size_t i = 0; i < files.size(); ++i) {
        EXPECT_EQ(files[i].fileName, names[i]);
        // Compiled in as the source has it, byte for byte.
        EXPECT_EQ(files[i].text, testsupport::ReadFile(testpaths::SourceDir() / "courses" / names[i])) << names[i];
        const std::optional<CourseFault> fault = CheckCourse(courses[i]);
        // The message is built only when the check fails, so the fault holds a value whenever its
        // problem is read.
        EXPECT_FALSE(fault) << names[i] << ": " << fault->problem;
        // The digest kept with the course has to match one worked out anew from its values.
        EXPECT_EQ(courses[i].digest, CourseDigest(courses[i])) << names[i];
        EXPECT_EQ(courses[i].id + ".toml", names[i]);
        ids.insert(courses[i].id);
    }
    // A set drops repeats, so two courses sharing an id would leave it smaller than the list of
    // files.
    EXPECT_EQ(ids.size(), files.size());
    // Compares addresses: this has to be the list's first element itself, not an equal copy.
    EXPECT_EQ(&OriginalCourse(), &courses[0]);
    // The new courses look unlike the original at a glance: another ground, or night.
    for (size_t i = 1; i < courses.size(); ++i)
        EXPECT_TRUE(courses[i].ground != Ground::Meadow || courses[i].startsAtNight) << courses[i].id;
}

TEST(CourseCatalogue, BuiltInsFirstThenThePlayersFilesByNameLeavingOutWhatCannotJoin)
{
    testsupport::TempFolder folder;
    // Written before mu.toml but expected after it, since the catalogue goes by file name.
    testsupport::WriteFile(folder.path / "zeta.toml", Loop("zeta"));
    testsupport::WriteFile(folder.path / "mu.toml", Loop("mu"));
    testsupport::WriteFile(folder.path / "broken.toml", Loop("broken", "  { line = nan },"));
    // The file's name is free but its id belongs to a built-in course; the id decides.
    testsupport::WriteFile(folder.path / "copy.toml", Loop("original"));
    // mu.toml comes first by name and keeps the id, so nu.toml is the one left out.
    testsupport::WriteFile(folder.path / "nu.toml", Loop("mu"));
    testsupport::WriteFile(folder.path / "notes.txt", "not a course");
    // A folder with a course file's ending gets a line of its own, while notes.txt is passed over
    // in silence.
    std::filesystem::create_directory(folder.path / "old.toml");

    std::ostringstream report;
    const CourseCatalogue catalogue(folder.path, report);
    const std::string root = folder.path.string() + "/";
    // The whole report is compared, so the lines must come in file-name order: broken, copy, nu,
    // old.
    EXPECT_EQ(report.str(),
              "rainlap: " + root +
                  "broken.toml:5: 'line' should be a finite number, not inf or nan; the course is left out\n"
                  "rainlap: " +
                  root +
                  "copy.toml: the id \"original\" is taken already, by built-in original.toml; the "
                  "course is left out\n"
                  "rainlap: " +
                  root + "nu.toml: the id \"mu\" is taken already, by " + root +
                  "mu.toml; the course is "
                  "left out\n"
                  "rainlap: " +
                  root + "old.toml: is a folder, not a course file; the course is left out\n");

    std::vector<std::string> ids;
    for (const CatalogueEntry& entry : catalogue.Entries())
        ids.push_back(entry.course.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"original", "sweepers", "chicanes", "mu", "zeta"}));
    // Index 2 is the last built-in course and index 3 the first of the player's.
    EXPECT_TRUE(catalogue.Entries()[2].builtIn);
    EXPECT_FALSE(catalogue.Entries()[3].builtIn);
    EXPECT_EQ(catalogue.Entries()[3].source, root + "mu.toml");
    ASSERT_NE(catalogue.Find("zeta"), nullptr);
    EXPECT_EQ(catalogue.Find("zeta")->id, "zeta");
    // Find gives a pointer to the course inside the catalogue's own entry, not to a copy.
    EXPECT_EQ(catalogue.Find("original"), &catalogue.Entries()[0].course);
    EXPECT_EQ(catalogue.Find("broken"), nullptr);
}

TEST(CourseCatalogue, WithoutTheFolderTheBuiltInsAloneAndNothingToSay)
{
    testsupport::TempFolder folder;
    // Tries a folder that was not made, then an empty path; neither counts as a problem to report.
    for (const std::filesystem::path& missing : {folder.path / "courses", std::filesystem::path()}) {
        std::ostringstream report;
        const CourseCatalogue catalogue(missing, report);
        EXPECT_EQ(catalogue.Entries().size(), BuiltInCourses().size()) << missing;
        EXPECT_EQ(report.str(), "") << missing;
    }
}
