#pragma once
// A copy of the picture in the bound framebuffer, as the player sees it, and
// its PNG encoding (FreeImage). For screenshots: read back once, when asked.
#include <cstdint>
#include <string>
#include <vector>

class FramePicture {
public:
    // The colour of the bound read framebuffer, `width` x `height` from the lower left.
    static FramePicture ReadBack(int width, int height);
    // The picture as a PNG file's bytes, opaque RGB; empty when it cannot be encoded.
    std::string EncodePng() const;

    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bgra; // bottom row first, as GL and FreeImage both keep them
};
