#pragma once
// CRC-32 as zip and PNG compute it (reflected polynomial 0xEDB88320), from a
// table made once; enough to tell a damaged file from a whole one, not to resist
// anyone who means to forge one.
#include <cstddef>
#include <cstdint>

class Crc32 {
public:
    static std::uint32_t Of(const std::uint8_t* bytes, std::size_t count);
};
