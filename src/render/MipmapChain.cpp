/*
 * Builds the smaller levels of an 8-bit image, each from the one before it, and uploads them to
 * the bound texture. The constructor hands every finished level back to Reduce until both sides
 * are 1. Reduce gets its sample positions for each axis from Taps, blends along two rows, then
 * blends the two results. The base image is not kept, so its pixels need to live only as long as
 * the constructor runs.
 */
#include "render/MipmapChain.h"

#include <algorithm>
#include <cmath>

namespace {

// Where a smaller level's pixel centre falls in the level above, along one axis:
// the two texels it lies between (clamped to the edge) and the weight of the second.
struct Tap {
    int first = 0;
    int second = 0;
    int weight = 0; // in 256ths
};

// From 4 texels to 2, the first centre is 0.5 * 2 - 0.5 = 0.5: texels 0 and 1 at weight 128, their
// mean. From 5 to 2 the centres are 0.75 and 3.25, giving texels 0 and 1 at weight 192, then 3 and
// 4 at 64; texel 2 adds nothing.
std::vector<Tap> Taps(int from, int to)
{
    std::vector<Tap> taps(static_cast<size_t>(to));
    const float ratio = static_cast<float>(from) / static_cast<float>(to);
    for (int i = 0; i < to; ++i) {
        const float centre = (static_cast<float>(i) + 0.5f) * ratio - 0.5f;
        const float below = std::floor(centre);
        Tap& tap = taps[static_cast<size_t>(i)];
        tap.first = std::clamp(static_cast<int>(below), 0, from - 1);
        // An axis already at 1 texel has centre 0, so the second tap would be texel 1; the clamp
        // brings it back to 0.
        tap.second = std::clamp(static_cast<int>(below) + 1, 0, from - 1);
        tap.weight = static_cast<int>(std::lround((centre - below) * 256.0f));
    }
    return taps;
}

// llvmpipe's filtering of 8-bit texels: weights in 256ths, each of the two
// blends rounded back to 8 bits. Doing the same keeps the levels identical.
int Lerp(int from, int to, int weight)
{
    // The 128 is half of 256 and makes the shift round to nearest: 10 and 13 at weight 128 give
    // 3072 >> 8 = 12. Weights from 0 to 256 keep the result between the two inputs, so it fits a
    // byte again.
    return (from * 256 + (to - from) * weight + 128) >> 8;
}

MipmapChain::Level Reduce(const uint8_t* pixels, int width, int height, int channels)
{
    MipmapChain::Level level;
    // Sizes halve rounding down but stop at 1, as GL expects of a complete mipmap chain: 5 x 1
    // becomes 2 x 1.
    level.width = std::max(1, width / 2);
    level.height = std::max(1, height / 2);
    const size_t fromRow = MipmapChain::RowBytes(width, channels);
    const size_t toRow = MipmapChain::RowBytes(level.width, channels);
    level.bytes.assign(toRow * static_cast<size_t>(level.height), 0);
    const std::vector<Tap> columns = Taps(width, level.width);
    const std::vector<Tap> rows = Taps(height, level.height);
    for (int y = 0; y < level.height; ++y) {
        const Tap& row = rows[static_cast<size_t>(y)];
        const uint8_t* lower = pixels + fromRow * static_cast<size_t>(row.first);
        const uint8_t* upper = pixels + fromRow * static_cast<size_t>(row.second);
        uint8_t* out = level.bytes.data() + toRow * static_cast<size_t>(y);
        for (int x = 0; x < level.width; ++x) {
            const Tap& column = columns[static_cast<size_t>(x)];
            const size_t left = static_cast<size_t>(column.first) * channels;
            const size_t right = static_cast<size_t>(column.second) * channels;
            for (int c = 0; c < channels; ++c) {
                const int bottom = Lerp(lower[left + c], lower[right + c], column.weight);
                const int top = Lerp(upper[left + c], upper[right + c], column.weight);
                out[static_cast<size_t>(x) * channels + c] = static_cast<uint8_t>(Lerp(bottom, top, row.weight));
            }
        }
    }
    return level;
}

} // namespace

size_t MipmapChain::RowBytes(int width, int channels)
{
    // Rounds up to a multiple of 4: 3 pixels of 3 channels are 9 bytes and take 12.
    return (static_cast<size_t>(width) * static_cast<size_t>(channels) + 3) / 4 * 4;
}

MipmapChain::MipmapChain(const uint8_t* pixels, int width, int height, int channels)
{
    // Bad input leaves levels empty, as does a 1 x 1 image, and Upload then sends nothing.
    if (!pixels || width <= 0 || height <= 0 || channels <= 0)
        return;
    while (width > 1 || height > 1) {
        levels.push_back(Reduce(pixels, width, height, channels));
        const Level& made = levels.back();
        // Points into the level just stored. Reduce has finished reading it before the next
        // push_back can move the levels.
        pixels = made.bytes.data();
        width = made.width;
        height = made.height;
    }
}

void MipmapChain::Upload(GLenum target, GLint internalFormat, GLenum format) const
{
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // The levels' rows are padded to 4 bytes, so GL must read them that way; the caller's setting
    // is put back at the end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    for (size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(target, static_cast<GLint>(i + 1), internalFormat, levels[i].width, levels[i].height, 0, format,
                     GL_UNSIGNED_BYTE, levels[i].bytes.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
}
