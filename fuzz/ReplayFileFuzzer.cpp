// Fuzzes the replay reader with any bytes, twice: as they come, and with the
// checksum made right, so that inputs reach the checks behind it. The reader
// must never crash, read out of bounds or allocate without bound; what it
// refuses gets one line; what it takes writes back: a lap of the current
// format to the very bytes it was read from, an older one to the same lap.
#include "gameplay/Crc32.h"
#include "gameplay/ReplayFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

void Reseal(std::vector<std::uint8_t>& bytes)
{
    const std::size_t size = bytes.size();
    const std::uint32_t crc = Crc32::Of(bytes.data(), size - 4);
    for (int i = 0; i < 4; ++i)
        bytes[size - 4 + i] = static_cast<std::uint8_t>(crc >> (8 * i));
}

void Check(const std::vector<std::uint8_t>& bytes)
{
    std::string error;
    const std::optional<LapRecording> lap = ReplayFile::Decode(bytes, error);
    if (!lap) {
        if (error.empty() || error.find('\n') != std::string::npos) {
            std::fprintf(stderr, "refused without one line: \"%s\"\n", error.c_str());
            std::abort();
        }
        return;
    }
    // A lap of the current format writes back byte for byte. One of an older
    // format is written in the current one and reads back as the same lap,
    // unless it holds the menu's keys, which only older laps may hold.
    const bool current = bytes[8] == (ReplayFile::kVersion & 0xff) && bytes[9] == (ReplayFile::kVersion >> 8);
    const bool writable = lap->Problem().empty();
    bool same = true;
    if (current) {
        same = writable && ReplayFile::Encode(*lap) == bytes;
    } else if (writable) {
        std::string again;
        const std::optional<LapRecording> back = ReplayFile::Decode(ReplayFile::Encode(*lap), again);
        same = back && *back == *lap;
    }
    if (!same) {
        std::fprintf(stderr, "a lap taken that does not write back as it was read\n");
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> bytes(data, data + size);
    Check(bytes);
    if (size >= 4) {
        Reseal(bytes);
        Check(bytes);
    }
    return 0;
}
