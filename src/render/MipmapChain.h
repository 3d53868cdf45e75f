#pragma once
// The smaller levels of a texture, made on the CPU as GL's mipmap generation
// makes them: each level is the one above reduced by a bilinear sample at the
// centre of each of its pixels (for even sizes, the mean of a 2 x 2 block).
// llvmpipe builds its mipmaps with a blit whose shader it compiles through LLVM
// for each new format and target, the largest single step of the game's
// start-up; the same averages on the CPU take a small part of that (measured:
// see docs/performance.md).
// Rows are 8-bit channels, each row padded to a multiple of 4 bytes, in the
// order the caller holds them (GL's rows run bottom first, FreeImage's too).
#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class MipmapChain {
public:
    struct Level {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> bytes;
    };

    // Levels 1 onwards of an image of `channels` bytes per pixel, down to 1 x 1.
    MipmapChain(const uint8_t* pixels, int width, int height, int channels);

    // Uploads levels 1 onwards to the bound texture's `target` with the base
    // level's formats; rows padded to 4 bytes, whatever the caller's alignment.
    void Upload(GLenum target, GLint internalFormat, GLenum format) const;

    static size_t RowBytes(int width, int channels);

    std::vector<Level> levels;
};
