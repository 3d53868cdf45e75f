// Course files: a small loop that reads, every way a file can be refused
// (each with the line that is at fault), the digest that ignores layout but
// not values, files on disk with their size bound, and the example that
// docs/courses.md gives.
#include "track/CourseFile.h"

#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// A loop of 390 units that passes every check. The cases below name its lines.
const char* const kLoop = R"(id = "loop"
name = "Test Loop"
start = [0, 0]
pieces = [
  { line = 100 },
  { arc = { radius = 30, degrees = 180 } },
  { line = 100 },
  { arc = { radius = 30, degrees = 90 } },
  { close = true },
]
coins = [
  { from = 20, every = 10, count = 5, offset = 0 },
]
rings = [50, 150]
street_lights = [ { at = 40, side = "left" } ]
)";

using Edits = std::vector<std::pair<int, std::string>>;

// kLoop with each edited line (counted from 1) replaced; a replacement may hold several lines.
std::string Edited(const Edits& edits)
{
    std::istringstream lines(kLoop);
    std::string text, line;
    for (int number = 1; std::getline(lines, line); ++number) {
        // If a line is listed twice, the last replacement wins.
        for (const auto& [edited, replacement] : edits)
            if (edited == number)
                line = replacement;
        // A line replaced by nothing still leaves an empty line, so the numbers after it hold.
        text += line + "\n";
    }
    return text;
}

// For texts that should be accepted. It uses EXPECT because gtest's ASSERT macros return without a
// value and cannot be used in a function that returns one.
Course Read(const std::string& text)
{
    const CourseReading reading = ReadCourseText(text, "loop.toml");
    EXPECT_TRUE(reading.course) << reading.error;
    EXPECT_EQ(reading.error, "");
    // A refused text yields a default Course, so the caller can go on comparing without reading an
    // empty optional.
    return reading.course.value_or(Course{});
}

// The counterpart of Read for texts that should be refused: it hands back the error for the caller
// to compare, and fails the test by itself if a course came out.
std::string Refusal(const std::string& text)
{
    const CourseReading reading = ReadCourseText(text, "loop.toml");
    EXPECT_FALSE(reading.course);
    return reading.error;
}

} // namespace

TEST(CourseFile, TheLoopReadsWithItsDefaults)
{
    const Course loop = Read(kLoop);
    EXPECT_EQ(loop.id, "loop");
    EXPECT_EQ(loop.name, "Test Loop");
    // The file gives x and z only; the height between them is zero.
    EXPECT_EQ(loop.start, glm::vec3(0.0f));
    // Stops here if the count is wrong, since the lines below index the pieces.
    ASSERT_EQ(loop.pieces.size(), 5u);
    EXPECT_EQ(loop.pieces[1].kind, CoursePiece::Kind::Arc);
    EXPECT_EQ(loop.pieces[1].radius, 30.0f);
    EXPECT_EQ(loop.pieces[1].degrees, 180);
    EXPECT_EQ(loop.pieces[4].kind, CoursePiece::Kind::Close);
    // A run's coins at height 1 unless it says otherwise.
    EXPECT_EQ(loop.coins, (std::vector<glm::vec3>{{20, 1, 0}, {30, 1, 0}, {40, 1, 0}, {50, 1, 0}, {60, 1, 0}}));
    EXPECT_EQ(loop.rings, (std::vector<float>{50, 150}));
    ASSERT_EQ(loop.streetLights.size(), 1u);
    EXPECT_EQ(loop.streetLights[0].side, StreetLightSide::Left);
    // kLoop says nothing of the ground, the time or the arch, so these three are the reader's
    // defaults.
    EXPECT_EQ(loop.ground, Ground::Meadow);
    EXPECT_FALSE(loop.startsAtNight);
    EXPECT_TRUE(loop.finishArch);
    // The reader fills in the digest itself, and it has to equal one computed from the finished
    // course.
    EXPECT_EQ(loop.digest, CourseDigest(loop));
}

// The geometry cases bend kLoop's path, given here as x and z: the first line ends at (100, 0),
// the half turn at (100, 60), the second line at (0, 60) and the quarter turn at (-30, 30), from
// where the closing piece returns to the start. Changing an early piece moves all that follow, so
// the line at fault may be a later one than the line edited.
TEST(CourseFile, EveryBrokenFileIsRefusedWithItsLine)
{
    // One way to spoil kLoop, with what the error must then say.
    struct Case {
        const char* what;
        Edits edits;
        const char* where; // the error's start
        // Looked for anywhere in the error, so a case can give just the telling words.
        const char* problem;
    };
    const std::string tooManyPieces = [] {
        std::string line = "  ";
        for (int i = 0; i < 201; ++i)
            line += "{ line = 1 }, ";
        return line;
    }();
    // Where a count is tested, the rest of the entry stays valid so that only the count can be
    // refused: 501 coins every 0.5 from 20 end at 270, inside the lap of 390, and 65 rings end at
    // 65. Eight pairs make 16 lamps, all that is allowed, so the single light after them is the
    // seventeenth. In the road that crosses itself, the 270 degree arc ends at (70, 30) heading
    // towards the first line at z = 0, and the next line is refused at z = 9.3, nearer than 10.
    const Case cases[] = {
        {"not TOML", {{5, "  { line = 100 ,"}}, "loop.toml:5: ", ""},
        {"a control character", {{2, "name = \"Test\x01Loop\""}}, "loop.toml:2: ", ""},
        {"no id", {{1, ""}}, "loop.toml: ", "the course has no 'id'"},
        {"no pieces",
         {{4, "pieces = []"}, {5, ""}, {6, ""}, {7, ""}, {8, ""}, {9, ""}, {10, ""}},
         "loop.toml:4: ",
         "needs pieces"},
        {"unknown key", {{14, "ringz = [50]"}}, "loop.toml:14: ", "unknown key 'ringz'"},
        {"unknown piece", {{5, "  { lenght = 100 },"}}, "loop.toml:5: ", "unknown key 'lenght'"},
        {"unknown key of an arc",
         {{6, "  { arc = { radius = 30, degrees = 180, bank = 2 } },"}},
         "loop.toml:6: ",
         "unknown key 'bank'"},
        {"unknown key of a coin",
         {{12, "  { from = 20, every = 10, count = 5, ofset = 0 },"}},
         "loop.toml:12: ",
         "unknown key 'ofset'"},
        {"two kinds in one piece", {{5, "  { line = 100, close = true },"}}, "loop.toml:5: ", "one of line"},
        {"nan", {{5, "  { line = nan },"}}, "loop.toml:5: ", "finite"},
        {"inf", {{3, "start = [inf, 0]"}}, "loop.toml:3: ", "finite"},
        {"a number past any course", {{5, "  { line = 1e300 },"}}, "loop.toml:5: ", "far too large"},
        {"a number in quotes", {{5, "  { line = \"100\" },"}}, "loop.toml:5: ", "'line' should be a number"},
        {"line too long", {{5, "  { line = 5000 },"}}, "loop.toml:5: ", "a line's length should be 0.1 to 1780"},
        {"line of no length", {{5, "  { line = 0 },"}}, "loop.toml:5: ", "a line's length"},
        {"handle backwards",
         {{7, "  { curve = { handle = -5, to = [0, 60] } },"}},
         "loop.toml:7: ",
         "a curve's handle"},
        {"curve without an end", {{7, "  { curve = { handle = 5 } },"}}, "loop.toml:7: ", "needs 'handle' and 'to'"},
        {"curve off the ground",
         {{7, "  { curve = { handle = 5, to = [0, 2000] } },"}},
         "loop.toml:7: ",
         "a curve should end within"},
        {"radius that folds",
         {{6, "  { arc = { radius = 5, degrees = 180 } },"}},
         "loop.toml:6: ",
         "radius should be 10"},
        {"arc without a turn", {{6, "  { arc = { radius = 30, degrees = 0 } },"}}, "loop.toml:6: ", "1 to 359"},
        {"arc past a whole turn",
         {{6, "  { arc = { radius = 30, degrees = 400 } },"}},
         "loop.toml:6: ",
         "'degrees' should be -359 to 359"},
        {"arc of part degrees",
         {{6, "  { arc = { radius = 30, degrees = 90.5 } },"}},
         "loop.toml:6: ",
         "'degrees' should be a whole number"},
        {"curve that folds", {{6, "  { curve = { handle = 5, to = [110, 40] } },"}}, "loop.toml:6: ", "turns tighter"},
        {"curve too straight to measure",
         {{5, "  { line = 100 }, { curve = { handle = 80, to = [200, 0.001] } },"}},
         "loop.toml:5: ",
         "too nearly straight"},
        {"two closing pieces", {{7, "  { close = true },"}}, "loop.toml:7: ", "only the last piece"},
        {"no closing piece", {{9, "  { line = 10 },"}}, "loop.toml:9: ", "the last piece should be the closing one"},
        {"close = false", {{9, "  { close = false },"}}, "loop.toml:9: ", "'close' should be true"},
        {"too many pieces", {{5, tooManyPieces}}, "loop.toml:5: ", "at most 200 pieces"},
        {"closing along the start line",
         {{8, "  { arc = { radius = 30, degrees = 180 } },"}},
         "loop.toml:9: ",
         "runs along the start line"},
        {"closing away from the start line",
         {{8, "  { arc = { radius = 30, degrees = -90 } },"}},
         "loop.toml:9: ",
         "heads away from the start line"},
        {"closing ahead of the start", {{7, "  { line = 20 },"}}, "loop.toml:9: ", "heading against +x"},
        // Round 270 degrees and straight back across the first line.
        {"road across itself",
         {{6, "  { arc = { radius = 30, degrees = 270 } },"},
          {7, "  { line = 60 },"},
          {8, "  { arc = { radius = 30, degrees = -90 } }, { line = 60 }, { arc = { radius = 30, degrees = -90 } },"}},
         "loop.toml:7: ",
         "of itself at (70, 9.3), nearer than 10 (by the piece at line 5)"},
        {"start off the ground", {{3, "start = [950, 0]"}}, "loop.toml:3: ", "the start should lie within"},
        {"road off the ground", {{3, "start = [800, 0]"}}, "loop.toml:5: ", "leaves the ground"},
        {"coin off the road",
         {{12, "  { from = 20, every = 10, count = 5, offset = 3.6 },"}},
         "loop.toml:12: ",
         "off the road"},
        {"coin past the lap", {{12, "  { at = 5000 },"}}, "loop.toml:12: ", "within the lap"},
        {"coin before the start", {{12, "  { at = -1 },"}}, "loop.toml:12: ", "within the lap"},
        {"coin up in the air", {{12, "  { at = 20, height = 50 },"}}, "loop.toml:12: ", "height should be 0 to 10"},
        {"more coins than a course holds",
         {{12, "  { from = 20, every = 0.5, count = 501 },"}},
         "loop.toml:12: ",
         "'count' should be 1 to 500"},
        {"a run without a step",
         {{12, "  { from = 20, count = 5 },"}},
         "loop.toml:12: ",
         "needs 'from', 'every' and 'count'"},
        {"a run that stands still",
         {{12, "  { from = 20, every = 0, count = 5 },"}},
         "loop.toml:12: ",
         "'every' should be above 0"},
        {"offsets for one coin",
         {{12, "  { at = 20, offsets = [1, 2] },"}},
         "loop.toml:12: ",
         "'offsets' is for a run"},
        {"ring past the lap", {{14, "rings = [50, 9999]"}}, "loop.toml:14: ", "within the lap"},
        {"more rings than a course holds",
         {{14, "rings = { from = 1, every = 1, count = 65 }"}},
         "loop.toml:14: ",
         "'count' should be 1 to 64"},
        {"light past the lap",
         {{15, "street_lights = [ { at = 9999, side = \"left\" } ]"}},
         "loop.toml:15: ",
         "within the lap"},
        {"light in the middle",
         {{15, "street_lights = [ { at = 40, side = \"middle\" } ]"}},
         "loop.toml:15: ",
         "'side' should be \"left\" or \"right\""},
        {"more pairs than lamps",
         {{15, "street_lights = [ { pairs = 9, from = 10, every = 20 } ]"}},
         "loop.toml:15: ",
         "'pairs' should be 1 to 8"},
        {"one lamp more than the shaders hold",
         {{15, "street_lights = [ { pairs = 8, from = 10, every = 20 }, { at = 5, side = \"left\" } ]"}},
         "loop.toml:15: ",
         "at most 16 street lights"},
        {"id in capitals", {{1, "id = \"Loop\""}}, "loop.toml:1: ", "a to z"},
        {"id for a hidden folder", {{1, "id = \"-loop\""}}, "loop.toml:1: ", "should not start with '-'"},
        {"id past 32", {{1, "id = \"" + std::string(33, 'a') + "\""}}, "loop.toml:1: ", "1 to 32"},
        {"empty name", {{2, "name = \"\""}}, "loop.toml:2: ", "1 to 40"},
        {"name that rings a bell", {{2, "name = \"Bell\\u0007\""}}, "loop.toml:2: ", "printable"},
        {"name not text", {{2, "name = 5"}}, "loop.toml:2: ", "'name' should be text"},
        {"start not a point", {{3, "start = [0]"}}, "loop.toml:3: ", "[x, z]"},
        {"unknown ground",
         {{3, "start = [0, 0]\nground = \"sand\""}},
         "loop.toml:4: ",
         "'ground' should be \"meadow\" or \"grass\" or \"dirt\""},
        {"unknown time",
         {{3, "start = [0, 0]\ntime = \"dusk\""}},
         "loop.toml:4: ",
         "'time' should be \"day\" or \"night\""},
    };
    // Each case edits a fresh copy of kLoop, so no case can affect another, and all of them run
    // even when one fails.
    for (const Case& c : cases) {
        const std::string error = Refusal(Edited(c.edits));
        // With 0 as the position, rfind can match only at the start, so this checks the file name
        // and line number as a prefix.
        EXPECT_EQ(error.rfind(c.where, 0), 0u) << c.what << ": " << error;
        EXPECT_NE(error.find(c.problem), std::string::npos) << c.what << ": " << error;
        // The catalogue reports one line per problem, so an error must not break into two.
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what << ": " << error;
    }
}

TEST(CourseFile, AFileTooLargeIsRefusedUnread)
{
    // The excess is a single comment, so the text would be a good course but for its size.
    const std::string huge = std::string(kLoop) + "#" + std::string(kLargestCourseFile, 'x') + "\n";
    // No line number follows the name, as the fault lies with the whole file.
    EXPECT_EQ(Refusal(huge), "loop.toml: is larger than a course file may be (256 KiB)");
}

// File names and keys can hold control characters, which would otherwise reach the terminal or
// split the report.
TEST(CourseFile, AnErrorIsOneLineWhateverTheFileHolds)
{
    // The file's text holds the escape sequence, which the TOML reader turns into a real escape
    // character within the key. The newline is in the file name itself. Both have to come out as a
    // backslash, an x and two hex digits.
    const CourseReading reading = ReadCourseText(Edited({{14, "\"ring\\u001b[2J\" = 1"}}), "my\ncourse.toml");
    EXPECT_EQ(reading.error, "my\\x0acourse.toml:14: unknown key 'ring\\x1b[2J'");
}

// The characters stand both in the name and in the comment after it, so values and comments are
// covered alike.
TEST(CourseFile, ANameKeepsTheCharactersTheTomlReaderTripsOn)
{
    // U+00FC and U+00DF would send toml++ 3.3 into undefined behaviour as they are.
    const Course course = Read(Edited({{2, "name = \"K\xc3\xbcstenstra\xc3\x9f"
                                           "e\" # f\xc3\xbcr dich"}}));
    // The literal is split before the last letter because a hex escape takes in every hex digit
    // that follows, and e is one.
    EXPECT_EQ(course.name, "K\xc3\xbcstenstra\xc3\x9f"
                           "e");
}

// Files that describe the same course have to share a digest however they are written, and a
// change to the course itself has to alter it. The id counts towards it but the name does not.
TEST(CourseFile, TheDigestFollowsTheValuesNotTheLayout)
{
    // The unedited loop's digest, against which each case is compared.
    const std::uint64_t digest = Read(kLoop).digest;
    struct Case {
        const char* what;
        Edits edits;
        // Whether the edited file must keep the digest of the unedited loop.
        bool same;
    };
    // The equal cases give the same values by another route: the run from 20 every 10 becomes
    // coins at 20, 30, 40, 50 and 60, and the ring run from 50 every 100 gives 50 and 150. An
    // offset of minus zero has to count as zero. The other cases change one thing each, some by as
    // little as half a unit.
    const Case cases[] = {
        {"comments and spacing", {{5, "  {line=100.0},   # the first straight"}}, true},
        {"a new name", {{2, "name = \"Another Name\""}}, true},
        {"the coins one by one",
         {{12, "  { at = 20 }, { at = 30, offset = 0 }, { at = 40, height = 1 }, { at = 50 }, { at = 60, offset = -0.0 "
               "},"}},
         true},
        {"the rings as a run", {{14, "rings = { from = 50, every = 100, count = 2 }"}}, true},
        {"the defaults written out",
         {{3, "start = [0, 0]\nground = \"meadow\"\ntime = \"day\"\nfinish_arch = true"}},
         true},
        {"another id", {{1, "id = \"loop-2\""}}, false},
        {"a longer line", {{5, "  { line = 100.5 },"}}, false},
        {"a coin moved across", {{12, "  { from = 20, every = 10, count = 5, offset = 0.5 },"}}, false},
        {"a coin fewer", {{12, "  { from = 20, every = 10, count = 4, offset = 0 },"}}, false},
        {"a ring moved", {{14, "rings = [50, 151]"}}, false},
        {"a light across the road", {{15, "street_lights = [ { at = 40, side = \"right\" } ]"}}, false},
        {"grass", {{3, "start = [0, 0]\nground = \"grass\""}}, false},
        {"night", {{3, "start = [0, 0]\ntime = \"night\""}}, false},
        {"no arch", {{3, "start = [0, 0]\nfinish_arch = false"}}, false},
    };
    for (const Case& c : cases) {
        // Read also checks that the edited file is accepted, so a differing digest cannot come
        // from a refusal unnoticed.
        const Course course = Read(Edited(c.edits));
        EXPECT_EQ(course.digest == digest, c.same) << c.what;
    }
    // The text is always sixteen digits here: the leading zero is kept and the letters are small.
    EXPECT_EQ(DigestText(0x0123456789abcdefull), "0123456789abcdef");
}

// The same reader by way of the disk, where a path can fail before any text is parsed.
TEST(CourseFile, FilesOnDiskAreReadWithinTheirBound)
{
    testsupport::TempFolder folder;
    const std::filesystem::path good = folder.path / "loop.toml";
    testsupport::WriteFile(good, kLoop);
    const CourseReading read = ReadCourseFile(good);
    // Stops the test before the course is dereferenced below.
    ASSERT_TRUE(read.course) << read.error;
    EXPECT_EQ(read.course->id, "loop");

    const std::filesystem::path large = folder.path / "large.toml";
    // One byte over the bound, and all of it a comment, so size is the only ground for refusal.
    testsupport::WriteFile(large, std::string(kLargestCourseFile + 1, '#'));
    const std::filesystem::path pipe = folder.path / "pipe.toml";
    // A pipe has no size to go by and could block the test, so the reader has to look at the kind
    // of file before opening it.
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::filesystem::path, std::string> refused[] = {
        {folder.path / "missing.toml", "no such file"},
        {folder.path, "is a folder, not a course file"},
        {large, "is larger than a course file may be (256 KiB)"},
        // Opened, it would wait for a writer.
        {pipe, "is not a regular file"},
    };
    for (const auto& [file, problem] : refused) {
        const CourseReading reading = ReadCourseFile(file);
        EXPECT_FALSE(reading.course) << file;
        // The error gives the full path and no line number, since none of these files was parsed.
        EXPECT_EQ(reading.error, file.string() + ": " + problem);
    }
}

// Keeps the guide honest: if the course format changes and the example is not brought along, this
// fails.
TEST(CourseFile, TheDocumentedExampleReads)
{
    // A file that cannot be opened reads as empty text, so a missing guide shows up as the missing
    // fence below.
    const std::string doc = testsupport::ReadFile(testpaths::SourceDir() / "docs" / "courses.md");
    // Finds the first TOML block; later ones are not looked at.
    const size_t start = doc.find("```toml\n");
    ASSERT_NE(start, std::string::npos);
    // The opening fence with its newline is 8 characters, so the search for the closing fence
    // starts past it and cannot find the opening one again.
    const size_t end = doc.find("```", start + 8);
    ASSERT_NE(end, std::string::npos);
    // The fences are cut off, so a line number in an error counts from the example's first line
    // and not from the top of the guide.
    const CourseReading reading = ReadCourseText(doc.substr(start + 8, end - start - 8), "courses.md");
    ASSERT_TRUE(reading.course) << reading.error;
    // These figures belong to the example in the guide and have to be changed together with it.
    EXPECT_EQ(reading.course->id, "my-loop");
    EXPECT_EQ(reading.course->coins.size(), 45u);
    EXPECT_EQ(reading.course->streetLights.size(), 5u);
}
