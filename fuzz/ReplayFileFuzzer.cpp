// Fuzzes the replay reader with any bytes, twice: as they come, and with the
// checksum made right, so that inputs reach the checks behind it. The reader
// must never crash, read out of bounds or allocate without bound; what it
// refuses gets one line; what it takes is a lap no check objects to, and
// writing that lap again gives back the very bytes it was read from.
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
    // An older format reads the same and is written back in the current one:
    // the same bytes but for the format's number (after the magic) and the checksum.
    std::vector<std::uint8_t> expected = bytes;
    expected[8] = static_cast<std::uint8_t>(ReplayFile::kVersion & 0xff);
    expected[9] = static_cast<std::uint8_t>(ReplayFile::kVersion >> 8);
    Reseal(expected);
    if (!lap->Problem().empty() || ReplayFile::Encode(*lap) != expected) {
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
