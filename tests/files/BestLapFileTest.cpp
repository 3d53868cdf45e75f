// best.replay: a new best replaces it whole or not at all, a file that could
// not be read is set aside before that and kept, and each problem is one line
// naming the file.
#include "files/BestLapFile.h"
#include "gameplay/ReplayFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <iterator>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

// Frame i lasts 16 + i ms and holds Left when i is odd, so Lap(3) has frames of 16, 17 and 18 ms
// with Left in the middle one. Lap(2) and Lap(3) differ in their number of frames, which lets a
// test tell which write is on disk.
LapRecording Lap(int frames)
{
    LapRecording lap;
    lap.start.isDay = false;
    for (int i = 0; i < frames; ++i) {
        LapRecording::Frame frame;
        frame.frameMs = 16.0f + static_cast<float>(i);
        frame.held = i % 2 ? platform::KeyBit(platform::Key::Left) : 0;
        frame.pressed = frame.held;
        lap.frames.push_back(frame);
    }
    return lap;
}

std::vector<std::string> Lines(const std::ostringstream& report)
{
    // getline drops the newline, gives nothing for an empty report and still returns a last line
    // that lacks its newline.
    std::istringstream in(report.str());
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string Bytes(const LapRecording& lap)
{
    const std::vector<std::uint8_t> bytes = ReplayFile::Encode(lap);
    return std::string(bytes.begin(), bytes.end());
}

} // namespace

TEST(BestLapFile, ANewBestReplacesTheFileWholeOrNotAtAll)
{
    TempFolder folder;
    // The rainlap folder is not made here, so the first Write has to make it.
    const fs::path file = folder.path / "rainlap" / "best.replay";
    std::ostringstream report;
    BestLapFile best(file, report);
    EXPECT_FALSE(best.Read()); // none yet: nothing to say
    ASSERT_TRUE(best.Write(Lap(2)));
    ASSERT_TRUE(best.Write(Lap(3)));
    // A new BestLapFile does the reading, so the check rests on what is on disk and not on
    // anything `best` may remember.
    EXPECT_EQ(BestLapFile(file, report).Read(), Lap(3));
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()), 1)
        << "something left beside the file";

    // A lap no reader would take is not kept, and the old file stays.
    LapRecording broken = Lap(3);
    broken.frames[1].frameMs = -5.0f;
    EXPECT_FALSE(best.Write(broken));
    EXPECT_EQ(BestLapFile(file, report).Read(), Lap(3));
    // The objects above share this report, so the single line also shows that the missing file and
    // the good writes and reads said nothing.
    EXPECT_EQ(Lines(report), std::vector<std::string>{"rainlap: " + file.string() +
                                                      ": the lap is not kept: frame 1: frame time -5.000000 ms is "
                                                      "not between 0 and an hour"});

    // A folder where the file should be: neither read, nor moved, nor replaced.
    const fs::path inTheWay = folder.path / "taken.replay";
    // The folder inside shows afterwards whether the outer one was moved or emptied.
    fs::create_directories(inTheWay / "keep");
    std::ostringstream blockedReport;
    BestLapFile blocked(inTheWay, blockedReport);
    EXPECT_FALSE(blocked.Read());
    EXPECT_FALSE(blocked.Write(Lap(3)));
    EXPECT_TRUE(fs::is_directory(inTheWay / "keep"));
    const std::vector<std::string> lines = Lines(blockedReport);
    ASSERT_EQ(lines.size(), 2u) << blockedReport.str();
    for (const std::string& line : lines)
        EXPECT_NE(line.find(inTheWay.string()), std::string::npos) << line;
}

TEST(BestLapFile, AFileThatCouldNotBeReadIsSetAsideBeforeANewBestAndKept)
{
    std::string cut = Bytes(Lap(3));
    cut.resize(cut.size() - 10);
    std::string damaged = Bytes(Lap(3));
    // Flips one bit and leaves the length alone, so unlike the cut file this one can be told only
    // by its contents.
    damaged[damaged.size() / 2] ^= 0x10;
    struct Case {
        const char* name;
        std::string contents;
    };
    const Case cases[] = {{"not a replay", "best_score = 18\n"}, {"cut short", cut}, {"damaged", damaged}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const fs::path file = folder.path / "best.replay";
        WriteFile(file, c.contents);
        std::ostringstream report;
        BestLapFile best(file, report);
        EXPECT_FALSE(best.Read());
        EXPECT_EQ(ReadFile(file), c.contents) << "reading changed the file";

        ASSERT_TRUE(best.Write(Lap(2)));
        // The suffix is added to the whole name, giving best.replay.broken, and the bytes must be
        // those that could not be read.
        EXPECT_EQ(ReadFile(fs::path(file.string() + ".broken")), c.contents);
        EXPECT_EQ(BestLapFile(file, report).Read(), Lap(2));
        const std::vector<std::string> lines = Lines(report);
        // Read gives the first line and Write the second; reading the new lap back through the
        // same report adds none.
        ASSERT_EQ(lines.size(), 2u) << report.str();
        // rfind with position 0 can match only at the start, so this checks a prefix.
        EXPECT_EQ(lines[0].rfind("rainlap: " + file.string() + ": ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find("; the game goes on without the best lap"), std::string::npos) << lines[0];
        EXPECT_EQ(lines[1], "rainlap: " + file.string() + ": the unreadable file was kept as " + file.string() +
                                ".broken");
    }
}
