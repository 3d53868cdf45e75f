/*
 * Computes a CRC-32 one byte at a time through a 256-entry table built on first use.
 */
#include "gameplay/Crc32.h"

#include <array>

namespace {

std::array<std::uint32_t, 256> MakeTable()
{
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

} // namespace

std::uint32_t Crc32::Of(const std::uint8_t* bytes, std::size_t count)
{
    static const std::array<std::uint32_t, 256> table = MakeTable();
    // Starting from all ones makes leading zero bytes count; with no bytes the result is 0.
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < count; ++i)
        c = table[(c ^ bytes[i]) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}
