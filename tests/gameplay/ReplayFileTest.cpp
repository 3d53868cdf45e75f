// The replay file: a lap survives the round trip, and every kind of bad file
// is refused with one clear line, whole or cut anywhere, foreign, newer,
// damaged, or sealed with a good checksum around values no lap can hold.
#include "gameplay/Crc32.h"
#include "gameplay/ReplayFile.h"
#include "support/TempFolder.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>

namespace fs = std::filesystem;
using testsupport::TempFolder;

namespace {

using platform::Key;
using platform::KeyBit;
using Bytes = std::vector<std::uint8_t>;

// Three frames with something in every field.
LapRecording SmallLap()
{
    LapRecording lap;
    lap.gameVersion = "9.8.7-test";
    lap.courseId = "chicanes";
    lap.courseDigest = 0x0123456789abcdefu;
    lap.start.rainSeed = 0xDEADBEEFu;
    lap.start.isDay = false;
    lap.start.lampsOn = true;
    lap.start.viewIndex = 4;
    lap.start.eye = {-30.5f, 2.0f, -200.25f};
    lap.start.viewPoint = {-29.0f, 2.0f, -200.0f};
    lap.start.up = {0.0f, 1.0f, 0.0f};
    lap.start.glide = {-1e5f, 0.0f, 3.0e-7f};
    LapRecording::Frame f;
    f.frameMs = 16.6667f;
    f.held = KeyBit(Key::Left) | KeyBit(Key::H);
    f.pressed = KeyBit(Key::V);
    lap.frames.push_back(f);
    f.frameMs = 1750.0f;
    f.held = KeyBit(Key::Left) | KeyBit(Key::V);
    f.move = {-0.37f, 1.0f};
    f.look = {0.25f, -1.0f};
    f.cursor = {-12, 70000};
    lap.frames.push_back(f);
    f.frameMs = 0.0f;
    f.held = 0;
    f.pressed = KeyBit(Key::R) | KeyBit(Key::D);
    lap.frames.push_back(f);
    return lap;
}

// Where the sections of SmallLap's file begin.
constexpr size_t kFrameCountAt = 8 + 2 + 2 + 10;
constexpr size_t kScoreAt = kFrameCountAt + 4;
constexpr size_t kCourseAt = kScoreAt + 2;
constexpr size_t kHeaderEnd = kCourseAt + 1 + 8 + 8;
constexpr size_t kFramesAt = kHeaderEnd + ReplayFile::kStartBytes;
constexpr size_t kChecksumAt = kFramesAt + 3 * ReplayFile::kFrameBytes;

void Put32(Bytes& b, size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

void PutFloat(Bytes& b, size_t at, float v)
{
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    Put32(b, at, bits);
}

// A new checksum over whatever the bytes now hold, as a careful forger would.
void Reseal(Bytes& b) { Put32(b, b.size() - 4, Crc32::Of(b.data(), b.size() - 4)); }

std::string Refusal(const Bytes& bytes)
{
    std::string error;
    const std::optional<LapRecording> lap = ReplayFile::Decode(bytes, error);
    EXPECT_FALSE(lap) << "taken as a lap";
    return error;
}

} // namespace

TEST(ReplayFile, ALapComesBackAsItWent)
{
    const LapRecording lap = SmallLap();
    ASSERT_EQ(lap.Problem(), "");
    const Bytes bytes = ReplayFile::Encode(lap);
    ASSERT_EQ(bytes.size(), kChecksumAt + 4);
    std::string error;
    const std::optional<LapRecording> back = ReplayFile::Decode(bytes, error);
    ASSERT_TRUE(back) << error;
    EXPECT_TRUE(*back == lap);
    EXPECT_EQ(std::memcmp(bytes.data(), "RAINLAPR\x04\x00\x0a\x00" "9.8.7-test", 22), 0);

    // A lap of no frames is a file too.
    LapRecording empty;
    const std::optional<LapRecording> none = ReplayFile::Decode(ReplayFile::Encode(empty), error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(*none == empty);
    EXPECT_EQ(none->gameVersion, LapRecording::ThisGameVersion());
}

TEST(ReplayFile, KeptFilesOfEveryVersionReadAsTheyWereWritten)
{
    // The files in replays/ are laps as each format version laid them out;
    // a change made to both the writer and the reader still fails here.
    struct Version {
        const char* file;
        const char* game;
        int score;
        const char* course = LapRecording::kFirstCourse;
        std::uint64_t digest = LapRecording::kNoDigest;
    };
    const Version versions[] = {
        {"v1.replay", "0.1.0", LapRecording::kUnknownScore},
        {"v2.replay", "0.1.0", LapRecording::kUnknownScore},
        {"v3.replay", "1.0.0", 42},
        {"v4.replay", "1.0.0", 42, "sweepers", 0xfedcba9876543210u},
    };
    for (const Version& v : versions) {
        SCOPED_TRACE(v.file);
        std::string error;
        const std::optional<LapRecording> lap =
            ReplayFile::Read(testpaths::SourceDir() / "tests/gameplay/replays" / v.file, error);
        ASSERT_TRUE(lap) << error;
        EXPECT_EQ(lap->gameVersion, v.game);
        EXPECT_EQ(lap->score, v.score);
        EXPECT_EQ(lap->courseId, v.course);
        EXPECT_EQ(lap->courseDigest, v.digest);
        EXPECT_EQ(lap->start.rainSeed, 12345u);
        EXPECT_FALSE(lap->start.isDay);
        EXPECT_TRUE(lap->start.lampsOn);
        EXPECT_EQ(lap->start.viewIndex, 2);
        EXPECT_EQ(lap->start.eye, glm::vec3(1.0f, 2.0f, 3.0f));
        EXPECT_EQ(lap->start.glide, glm::vec3(7.0f, 8.0f, 9.0f));
        ASSERT_EQ(lap->frames.size(), 3u);
        EXPECT_EQ(lap->frames[1].frameMs, 17.5f);
        EXPECT_EQ(lap->frames[1].pressed, KeyBit(Key::Left));
        EXPECT_EQ(lap->frames[2].held, KeyBit(Key::Left) | KeyBit(Key::V));
        EXPECT_EQ(lap->frames[2].move.x, -0.5f);
        EXPECT_EQ(lap->frames[2].cursor, glm::ivec2(410, 290));
        if (v.file == std::string("v4.replay")) {
            const Bytes again = ReplayFile::Encode(*lap);
            std::ifstream in(testpaths::SourceDir() / "tests/gameplay/replays" / v.file, std::ios::binary);
            EXPECT_EQ(again, Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()))
                << "the writer no longer writes this version's layout";
        }
    }
    // The checksum is the usual CRC-32, by its known answer.
    const std::string check = "123456789";
    EXPECT_EQ(Crc32::Of(reinterpret_cast<const std::uint8_t*>(check.data()), check.size()), 0xCBF43926u);
}

TEST(ReplayFile, OlderLapsMayHoldTheMenusKeysButNeverAPausePress)
{
    // Before version 3 the game recorded Enter and Start when they were
    // pressed during a race; those laps are still read (playing them back
    // ignores the keys). A P press it never recorded: it stops the race first.
    Bytes enter = ReplayFile::Encode(SmallLap());
    enter[8] = 2;
    enter.erase(enter.begin() + kScoreAt, enter.begin() + kHeaderEnd);
    Bytes pause = enter;
    const size_t framesAt = kFramesAt - (kHeaderEnd - kScoreAt);
    enter[framesAt + 5] |= 0x20; // Enter held and pressed
    enter[framesAt + 7] |= 0x20;
    Reseal(enter);
    std::string error;
    const std::optional<LapRecording> lap = ReplayFile::Decode(enter, error);
    ASSERT_TRUE(lap) << error;
    EXPECT_EQ(lap->score, LapRecording::kUnknownScore);
    pause[framesAt + 7] |= 0x10;
    Reseal(pause);
    EXPECT_EQ(Refusal(pause), "frame 0: the pause or its menu's keys, which a lap never holds");
}

TEST(ReplayFile, ACutFileIsTruncatedWhereverItIsCut)
{
    const Bytes whole = ReplayFile::Encode(SmallLap());
    for (size_t length = 1; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        const char* section = length < kHeaderEnd ? "header" : length < kFramesAt ? "start" : length < kChecksumAt ? "frames" : "checksum";
        EXPECT_EQ(Refusal(Bytes(whole.begin(), whole.begin() + static_cast<long>(length))),
                  std::string("truncated in the ") + section);
    }
}

TEST(ReplayFile, BadFilesAreRefusedWithTheirReason)
{
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
        std::string reason;
    };
    const Case cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "empty file"},
        {"foreign", [](Bytes& b) { b[0] = 0x89; }, "not a Rainlap replay (wrong magic)"},
        {"foreign and short", [](Bytes& b) { b = {'P', 'K'}; }, "not a Rainlap replay (wrong magic)"},
        {"newer", [](Bytes& b) { b[8] = 5; }, "replay format 5 is newer than this game reads (4)"},
        {"format 0", [](Bytes& b) { b[8] = 0; }, "replay format 0 does not exist"},
        {"long version", [](Bytes& b) { b[10] = 65; }, "a game version of 65 bytes, more than 64"},
        {"absurd frame count", [](Bytes& b) { Put32(b, kFrameCountAt, 0xFFFFFFFFu); },
         "a frame count of 4294967295, more than 1000000"},
        {"frame count too large for the file", [](Bytes& b) { Put32(b, kFrameCountAt, 1000000); },
         "truncated in the frames"},
        {"frame count too small", [](Bytes& b) { Put32(b, kFrameCountAt, 2); }, "32 bytes after the end of the lap"},
        {"trailing bytes", [](Bytes& b) { b.push_back(0); }, "1 bytes after the end of the lap"},
        {"a frame's byte changed", [](Bytes& b) { b[kFramesAt + 40] ^= 0x10; }, "checksum mismatch: the file is damaged"},
        {"the checksum changed", [](Bytes& b) { b.back() ^= 0x80; }, "checksum mismatch: the file is damaged"},
        // Sealed again after the change: the values themselves must be checked.
        {"NaN frame time", [](Bytes& b) { PutFloat(b, kFramesAt, std::nanf("")); Reseal(b); },
         "frame 0: frame time nan ms is not between 0 and an hour"},
        {"negative frame time", [](Bytes& b) { PutFloat(b, kFramesAt + 32, -1.0f); Reseal(b); },
         "frame 1: frame time -1.000000 ms is not between 0 and an hour"},
        {"endless frame", [](Bytes& b) { PutFloat(b, kFramesAt, std::numeric_limits<float>::infinity()); Reseal(b); },
         "frame 0: frame time inf ms is not between 0 and an hour"},
        {"unknown key", [](Bytes& b) { b[kFramesAt + 5] |= 0x80; Reseal(b); }, "frame 0: unknown keys"},
        {"held without a press", [](Bytes& b) { b[kFramesAt + 64 + 4] = 0x04; Reseal(b); },
         "frame 2: a key held without its press"},
        {"stick past its end", [](Bytes& b) { PutFloat(b, kFramesAt + 8, 1.5f); Reseal(b); },
         "frame 0: a stick beyond its full deflection"},
        {"mouse far away", [](Bytes& b) { Put32(b, kFramesAt + 24, 0x80000000u); Reseal(b); },
         "frame 0: the mouse beyond the screen"},
        {"no such view", [](Bytes& b) { b[kHeaderEnd + 6] = 5; Reseal(b); }, "view 5 at the start"},
        {"day neither on nor off", [](Bytes& b) { b[kHeaderEnd + 4] = 2; Reseal(b); },
         "start: a switch that is neither on nor off"},
        {"camera at infinity", [](Bytes& b) { PutFloat(b, kHeaderEnd + 8, std::numeric_limits<float>::infinity()); Reseal(b); },
         "a camera out of this world at the start"},
        {"version not text", [](Bytes& b) { b[12] = '\n'; Reseal(b); }, "a game version that is not plain text"},
        // A real lap never holds the pause or its menu's keys: a file that does
        // is not one the game made, and nothing in it may reach the menu.
        {"the pause pressed", [](Bytes& b) { b[kFramesAt + 7] |= 0x10; Reseal(b); },
         "frame 0: the pause or its menu's keys, which a lap never holds"},
        {"Enter pressed and held", [](Bytes& b) { b[kFramesAt + 5] |= 0x20; b[kFramesAt + 7] |= 0x20; Reseal(b); },
         "frame 0: the pause or its menu's keys, which a lap never holds"},
        {"an impossible score", [](Bytes& b) { b[kScoreAt] = 0x61; b[kScoreAt + 1] = 0xea; Reseal(b); },
         "a score of 60001"},
        // The id names a folder of the player's: nothing but an id's letters.
        {"a course id that climbs out", [](Bytes& b) { std::memcpy(&b[kCourseAt + 1], "../../x.", 8); Reseal(b); },
         "a course id that no course can have"},
        {"a course id past its bytes", [](Bytes& b) { b[kCourseAt] = 200; }, "truncated in the header"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = ReplayFile::Encode(SmallLap());
        c.spoil(bytes);
        EXPECT_EQ(Refusal(bytes), c.reason);
    }
}

TEST(ReplayFile, FilesThatCannotBeLapsAreRefusedBeforeReading)
{
    TempFolder folder;
    std::string error;
    const fs::path missing = folder.path / "none.replay";
    EXPECT_FALSE(ReplayFile::Read(missing, error));
    EXPECT_EQ(error, missing.string() + ": No such file or directory");
    EXPECT_FALSE(ReplayFile::Read(folder.path, error));
    EXPECT_EQ(error, folder.path.string() + ": not a file");

    // Larger than a lap of the most frames: refused on its size alone (the
    // file is sparse, nothing of it is read).
    const fs::path huge = folder.path / "huge.replay";
    std::ofstream(huge).put('R');
    fs::resize_file(huge, ReplayFile::LargestFile() + 1);
    EXPECT_FALSE(ReplayFile::Read(huge, error));
    EXPECT_EQ(error, huge.string() + ": " + std::to_string(ReplayFile::LargestFile() + 1) + " bytes, larger than any lap");

    const fs::path damaged = folder.path / "damaged.replay";
    Bytes bytes = ReplayFile::Encode(SmallLap());
    bytes[kFramesAt] ^= 1;
    std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    EXPECT_FALSE(ReplayFile::Read(damaged, error));
    EXPECT_EQ(error, damaged.string() + ": checksum mismatch: the file is damaged");
}
