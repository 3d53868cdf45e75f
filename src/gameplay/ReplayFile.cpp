/*
 * Turns a lap into bytes and back, refusing input that does not match the format exactly. Encode
 * writes the fields in file order through Out and ends with a checksum of all that came before.
 * Decode reads the same order through In, which checks no bounds itself: the header is measured
 * piece by piece, then the whole size is settled, then the checksum, and only then are the start
 * and the frames read. Problem has the last word on the values. Read adds the file handling around
 * Decode, so a change to the layout has to be made in Encode, Decode and the size constants
 * together.
 */
#include "gameplay/ReplayFile.h"

#include "gameplay/Crc32.h"
#include "track/CourseId.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <system_error>

namespace {

// ToFileKeys drops a key that is missing from the table without a word, so a lap using it would
// not play back the same.
static_assert(std::size(ReplayFile::kFileKeys) == static_cast<std::size_t>(platform::Key::Count),
              "every key the game reads needs its bit in the replay file (and a new format version)");

constexpr std::size_t kMagicBytes = sizeof ReplayFile::kMagic;
constexpr std::size_t kChecksumBytes = 4;

// Appends fixed-width little-endian fields.
class Out {
public:
    void U8(std::uint8_t v) { bytes.push_back(v); }
    // Low byte first whatever the machine's own order: 0x1234 is written as 34 12. The wider
    // fields are built from this one.
    void U16(std::uint16_t v)
    {
        U8(static_cast<std::uint8_t>(v));
        U8(static_cast<std::uint8_t>(v >> 8));
    }
    void U32(std::uint32_t v)
    {
        U16(static_cast<std::uint16_t>(v));
        U16(static_cast<std::uint16_t>(v >> 16));
    }
    void U64(std::uint64_t v)
    {
        U32(static_cast<std::uint32_t>(v));
        U32(static_cast<std::uint32_t>(v >> 32));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Vec3(const glm::vec3& v)
    {
        for (int i = 0; i < 3; ++i)
            F32(v[i]);
    }
    std::vector<std::uint8_t> bytes;
};

// Reads them back; the caller has made sure the bytes are there.
class In {
public:
    explicit In(std::span<const std::uint8_t> b, std::size_t at = 0) : bytes(b), pos(at) {}
    std::uint8_t U8() { return bytes[pos++]; }
    std::uint16_t U16()
    {
        // The low half is read in a statement of its own because C++ does not fix which operand of
        // | is evaluated first; in one expression the halves could swap. U32 and U64 do the same.
        const std::uint16_t low = U8();
        return static_cast<std::uint16_t>(low | (U8() << 8));
    }
    std::uint32_t U32()
    {
        const std::uint32_t low = U16();
        return low | (static_cast<std::uint32_t>(U16()) << 16);
    }
    std::uint64_t U64()
    {
        const std::uint64_t low = U32();
        return low | (static_cast<std::uint64_t>(U32()) << 32);
    }
    float F32() { return std::bit_cast<float>(U32()); }
    glm::vec3 Vec3()
    {
        glm::vec3 v;
        for (int i = 0; i < 3; ++i)
            v[i] = F32();
        return v;
    }
    std::span<const std::uint8_t> bytes;
    std::size_t pos;
};

// The bit is the key's place in kFileKeys, not its number in the game: Left is place 0 and F place
// 8, so both together give 1 + 256 = 257.
std::uint16_t ToFileKeys(platform::KeyBits keys)
{
    std::uint16_t bits = 0;
    for (std::size_t i = 0; i < std::size(ReplayFile::kFileKeys); ++i) {
        if ((keys & platform::KeyBit(ReplayFile::kFileKeys[i])) != 0)
            bits = static_cast<std::uint16_t>(bits | (1u << i));
    }
    return bits;
}

// False when a bit stands for no key.
bool FromFileKeys(std::uint16_t bits, platform::KeyBits& keys)
{
    keys = 0;
    for (std::size_t i = 0; i < 16; ++i) {
        if ((bits & (1u << i)) == 0)
            continue;
        // The table has 15 keys, so bit 15 is the one that gets refused. The keys gathered up to
        // then stay in the output.
        if (i >= std::size(ReplayFile::kFileKeys))
            return false;
        keys |= platform::KeyBit(ReplayFile::kFileKeys[i]);
    }
    return true;
}

std::string Truncated(const char* section) { return std::string("truncated in the ") + section; }

} // namespace

std::size_t ReplayFile::LargestFile()
{
    // Every variable part at its longest, in the order Encode writes them. The frames make up
    // 32,000,000 bytes of it; a field added to the header has to be added here too, or Read would
    // refuse the longest laps.
    return kMagicBytes + 2 + 2 + LapRecording::kLongestVersion + 4 + 2 + 1 + kLongestCourseId + 8 +
           kStartBytes +
           LapRecording::kMostFrames * kFrameBytes + kChecksumBytes;
}

// The casts below cut values down to their field's width without checking, for instance a course
// id's length to one byte. That is why the lap must have passed Problem first.
std::vector<std::uint8_t> ReplayFile::Encode(const LapRecording& lap)
{
    Out out;
    for (char c : kMagic)
        out.U8(static_cast<std::uint8_t>(c));
    out.U16(kVersion);
    out.U16(static_cast<std::uint16_t>(lap.gameVersion.size()));
    for (char c : lap.gameVersion)
        out.U8(static_cast<std::uint8_t>(c));
    out.U32(static_cast<std::uint32_t>(lap.frames.size()));
    out.U16(lap.score == LapRecording::kUnknownScore ? ReplayFile::kUnknownScore
                                                      : static_cast<std::uint16_t>(lap.score));
    out.U8(static_cast<std::uint8_t>(lap.courseId.size()));
    for (char c : lap.courseId)
        out.U8(static_cast<std::uint8_t>(c));
    out.U64(lap.courseDigest);

    const LapRecording::Start& s = lap.start;
    out.U32(s.rainSeed);
    out.U8(s.isDay ? 1 : 0);
    out.U8(s.lampsOn ? 1 : 0);
    out.U8(static_cast<std::uint8_t>(s.viewIndex));
    // Fills the switches and the view up to four bytes; Decode refuses any other value here. With
    // the seed and twelve floats this makes the 56 bytes of kStartBytes.
    out.U8(0);
    for (const glm::vec3& v : {s.eye, s.viewPoint, s.up, s.glide})
        out.Vec3(v);

    for (const LapRecording::Frame& f : lap.frames) {
        out.F32(f.frameMs);
        out.U16(ToFileKeys(f.held));
        out.U16(ToFileKeys(f.pressed));
        for (float v : {f.move.x, f.move.y, f.look.x, f.look.y})
            out.F32(v);
        // A negative coordinate goes out as its two's complement, -1 as 0xffffffff, and Decode
        // casts it back through int32.
        out.U32(static_cast<std::uint32_t>(f.cursor.x));
        out.U32(static_cast<std::uint32_t>(f.cursor.y));
    }
    // The sum is worked out before U32 appends it, so it covers everything except itself.
    out.U32(Crc32::Of(out.bytes.data(), out.bytes.size()));
    // The move is needed: bytes is a member of a local, which a plain return would copy.
    return std::move(out.bytes);
}

std::optional<LapRecording> ReplayFile::Decode(std::span<const std::uint8_t> bytes, std::string& error)
{
    if (bytes.empty()) {
        error = "empty file";
        return std::nullopt;
    }
    // Compares only as many bytes as there are, so a file cut off inside the magic is reported as
    // truncated and one that starts differently as not a replay.
    const std::size_t magicSeen = std::min(bytes.size(), kMagicBytes);
    if (std::memcmp(bytes.data(), kMagic, magicSeen) != 0) {
        error = "not a Rainlap replay (wrong magic)";
        return std::nullopt;
    }
    // Four bytes more cover the format version and the length of the game version, the next two
    // reads.
    if (bytes.size() < kMagicBytes + 4) {
        error = Truncated("header");
        return std::nullopt;
    }
    In in(bytes, kMagicBytes);
    const std::uint16_t version = in.U16();
    // Checked before anything else is read, because the layout after this field is only known for
    // versions up to kVersion.
    if (version > kVersion) {
        error = "replay format " + std::to_string(version) + " is newer than this game reads (" +
                std::to_string(kVersion) + ")";
        return std::nullopt;
    }
    if (version == 0) {
        error = "replay format 0 does not exist";
        return std::nullopt;
    }
    const std::size_t versionBytes = in.U16();
    if (versionBytes > LapRecording::kLongestVersion) {
        error = "a game version of " + std::to_string(versionBytes) + " bytes, more than " +
                std::to_string(LapRecording::kLongestVersion);
        return std::nullopt;
    }
    // The extra 4 is the frame count that follows the text.
    if (bytes.size() < in.pos + versionBytes + 4) {
        error = Truncated("header");
        return std::nullopt;
    }
    LapRecording lap;
    lap.gameVersion.assign(reinterpret_cast<const char*>(bytes.data() + in.pos), versionBytes);
    in.pos += versionBytes;
    const std::uint32_t frameCount = in.U32();
    // Bounding the count here also keeps the size sum further down from overflowing.
    if (frameCount > LapRecording::kMostFrames) {
        error = "a frame count of " + std::to_string(frameCount) + ", more than " +
                std::to_string(LapRecording::kMostFrames);
        return std::nullopt;
    }
    // Older files have no score, and the lap keeps its default of unknown. The file's 65535
    // becomes -1 in memory.
    if (version >= 3) {
        if (bytes.size() < in.pos + 2) {
            error = Truncated("header");
            return std::nullopt;
        }
        const std::uint16_t score = in.U16();
        lap.score = score == kUnknownScore ? LapRecording::kUnknownScore : score;
    }
    // Older files name no course, so the lap keeps its defaults: the first course and no digest.
    if (version >= 4) {
        if (bytes.size() < in.pos + 1) {
            error = Truncated("header");
            return std::nullopt;
        }
        // Bounded by its one-byte length; Problem judges the id once the
        // checksum has vouched for the whole file.
        const std::size_t idBytes = in.U8();
        if (bytes.size() < in.pos + idBytes + 8) {
            error = Truncated("header");
            return std::nullopt;
        }
        lap.courseId.assign(reinterpret_cast<const char*>(bytes.data() + in.pos), idBytes);
        in.pos += idBytes;
        lap.courseDigest = in.U64();
    }

    // Sizes now follow from the header: the file must end where they say.
    const std::size_t startAt = in.pos;
    // For version 4 with a three-byte game version and the id of the first course, the header is
    // 38 bytes, so the frames begin at 94. With 100 frames the checksum is at 3294 and the file
    // must be 3298 bytes long.
    const std::size_t framesAt = startAt + kStartBytes;
    const std::size_t checksumAt = framesAt + std::size_t{frameCount} * kFrameBytes;
    const std::size_t expected = checksumAt + kChecksumBytes;
    if (bytes.size() < expected) {
        // Names the first section that is incomplete.
        error = Truncated(bytes.size() < framesAt ? "start" : bytes.size() < checksumAt ? "frames" : "checksum");
        return std::nullopt;
    }
    if (bytes.size() > expected) {
        error = std::to_string(bytes.size() - expected) + " bytes after the end of the lap";
        return std::nullopt;
    }
    // A second reader, so that the first one stays at the start section, where reading goes on
    // below.
    In tail(bytes, checksumAt);
    if (tail.U32() != Crc32::Of(bytes.data(), checksumAt)) {
        error = "checksum mismatch: the file is damaged";
        return std::nullopt;
    }

    LapRecording::Start& s = lap.start;
    s.rainSeed = in.U32();
    // A braced list is evaluated from left to right, so day comes before lamps, as written.
    const std::uint8_t flags[] = {in.U8(), in.U8()};
    s.viewIndex = in.U8();
    const std::uint8_t zero = in.U8();
    if (flags[0] > 1 || flags[1] > 1 || zero != 0) {
        error = "start: a switch that is neither on nor off";
        return std::nullopt;
    }
    s.isDay = flags[0] == 1;
    s.lampsOn = flags[1] == 1;
    for (glm::vec3* v : {&s.eye, &s.viewPoint, &s.up, &s.glide})
        *v = in.Vec3();

    // The count has been matched with the file's size by now, so room is made only for frames that
    // are really there.
    lap.frames.resize(frameCount);
    for (std::uint32_t i = 0; i < frameCount; ++i) {
        LapRecording::Frame& f = lap.frames[i];
        f.frameMs = in.F32();
        const std::uint16_t held = in.U16();
        const std::uint16_t pressed = in.U16();
        if (!FromFileKeys(held, f.held) || !FromFileKeys(pressed, f.pressed)) {
            error = "frame " + std::to_string(i) + ": unknown keys";
            return std::nullopt;
        }
        // Must list the sticks in the same order as Encode, or the axes would be exchanged without
        // any error.
        for (float* v : {&f.move.x, &f.move.y, &f.look.x, &f.look.y})
            *v = in.F32();
        f.cursor.x = static_cast<std::int32_t>(in.U32());
        f.cursor.y = static_cast<std::int32_t>(in.U32());
    }
    // Laps from before version 3 may hold the menu's keys. On success this also leaves error
    // empty, clearing whatever the caller had in it.
    error = lap.Problem(version < 3);
    if (!error.empty())
        return std::nullopt;
    return lap;
}

std::optional<LapRecording> ReplayFile::Read(const std::filesystem::path& file, std::string& error)
{
    std::error_code ec;
    // The error_code overloads report a failure through ec instead of throwing. With no error set,
    // the path exists but is something else, such as a directory.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = file.string() + ": " + (ec ? ec.message() : std::string("not a file"));
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) {
        error = file.string() + ": " + ec.message();
        return std::nullopt;
    }
    if (size > LargestFile()) {
        error = file.string() + ": " + std::to_string(size) + " bytes, larger than any lap";
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // The size was taken before the file was opened. If it has shrunk since, the read fails; if it
    // has grown, peek finds another byte. An empty file passes here and is refused by Decode.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())) ||
        in.peek() != std::ifstream::traits_type::eof()) {
        error = file.string() + ": cannot be read whole";
        return std::nullopt;
    }
    std::optional<LapRecording> lap = Decode(bytes, error);
    if (!lap)
        error = file.string() + ": " + error;
    return lap;
}
