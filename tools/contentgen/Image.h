#pragma once
// A floating-point RGBA image held the way FreeImage and OpenGL hold pixels:
// row 0 is the bottom row, so pixel (x, y) is at texture coordinate
// ((x + 0.5) / width, (y + 0.5) / height). Values are display colours in 0..1.
#include <glm/glm.hpp>

#include <filesystem>
#include <functional>
#include <vector>

namespace gen {

class Image {
public:
    Image(int width, int height, glm::vec4 fill = glm::vec4(0, 0, 0, 1));

    int Width() const { return width; }
    int Height() const { return height; }
    glm::vec4& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const glm::vec4& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    // Wraps the coordinates, for textures that repeat.
    glm::vec4& Wrapped(int x, int y);

    // Sets every pixel from its texture coordinate (u, v), v = 0 at the bottom row.
    void Fill(const std::function<glm::vec4(glm::vec2 uv)>& shade);
    // Sets every pixel from its pixel position (x + 0.5, y + 0.5).
    void FillPixels(const std::function<glm::vec4(glm::vec2 p)>& shade);

    // Blends a round-ended stroke from a to b (pixel units) over the image,
    // antialiased; with wrap the stroke continues across the edges.
    void Stroke(glm::vec2 a, glm::vec2 b, float radius, glm::vec4 colour, bool wrap);

    // 24-bit (alpha dropped) or 32-bit PNG, or a 24-bit JPEG; folders are made.
    bool SavePng(const std::filesystem::path& path, bool withAlpha) const;
    bool SaveJpeg(const std::filesystem::path& path, int quality = 92) const;

private:
    bool Save(const std::filesystem::path& path, int bpp, bool jpeg, int quality) const;
    int width, height;
    std::vector<glm::vec4> pixels;
};

// Small colour helpers shared by the texture makers.
glm::vec3 Hex(unsigned rgb);
float Smooth(float edge0, float edge1, float x);
// 1 inside a band [lo, hi] with soft edges of the given width.
float Band(float x, float lo, float hi, float soft);

} // namespace gen
