// Image storage, simple antialiased drawing and saving through FreeImage.
// The saved rows go out in the order held (bottom row first), which is the
// order FreeImage keeps, so a pixel drawn at v = 0 is the bottom of the file.
#include "Image.h"

#include <FreeImage.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace gen {

// Holds a picture as floating-point RGBA and turns it into a PNG or JPEG. Fill and FillPixels
// compute pixels through a callback, Stroke blends over what is already there, and both savers end
// in Save, which clamps and rounds to bytes. Values may therefore leave 0..1 while drawing and are
// limited on the way out. At checks no range, so coordinates must lie inside the image or go
// through Wrapped. The free functions at the end compute colours and soft edges and touch no
// image.
Image::Image(int w, int h, glm::vec4 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

glm::vec4& Image::Wrapped(int x, int y)
{
    x %= width;
    y %= height;
    // The C++ remainder keeps the sign of the left operand: with width 8, x = -1 gives -1 here and
    // becomes 7.
    if (x < 0)
        x += width;
    if (y < 0)
        y += height;
    return At(x, y);
}

void Image::Fill(const std::function<glm::vec4(glm::vec2 uv)>& shade)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            At(x, y) = shade(glm::vec2((x + 0.5f) / width, (y + 0.5f) / height));
}

void Image::FillPixels(const std::function<glm::vec4(glm::vec2 p)>& shade)
{
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            At(x, y) = shade(glm::vec2(x + 0.5f, y + 0.5f));
}

void Image::Stroke(glm::vec2 a, glm::vec2 b, float radius, glm::vec4 colour, bool wrap)
{
    // The margin of radius + 1 covers the radius + 0.5 pixels that the soft edge reaches.
    glm::vec2 lo = glm::min(a, b) - glm::vec2(radius + 1.0f);
    glm::vec2 hi = glm::max(a, b) + glm::vec2(radius + 1.0f);
    glm::vec2 ab = b - a;
    // The floor keeps the division below defined when a equals b; t is then 0 and the stroke
    // becomes a round dot.
    float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    for (int y = static_cast<int>(std::floor(lo.y)); y <= static_cast<int>(std::ceil(hi.y)); ++y)
        for (int x = static_cast<int>(std::floor(lo.x)); x <= static_cast<int>(std::ceil(hi.x)); ++x) {
            if (!wrap && (x < 0 || y < 0 || x >= width || y >= height))
                continue;
            glm::vec2 p(x + 0.5f, y + 0.5f);
            // Nearest point of the segment as a fraction from a to b; clamping it is what rounds
            // the ends.
            float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
            float d = glm::length(p - (a + t * ab));
            // Coverage falls from 1 to 0 over one pixel centred on the edge: with radius 2, a
            // distance of 1.5 gives 1, 2 gives 0.5 and 2.5 gives 0.
            float cover = std::clamp(radius + 0.5f - d, 0.0f, 1.0f) * colour.a;
            if (cover <= 0.0f)
                continue;
            glm::vec4& dst = Wrapped(x, y);
            // The colour's alpha sets the blend strength, while the pixel keeps its own alpha.
            dst = glm::vec4(glm::mix(glm::vec3(dst), glm::vec3(colour), cover), dst.a);
        }
}

bool Image::SavePng(const std::filesystem::path& path, bool withAlpha) const
{
    return Save(path, withAlpha ? 32 : 24, false, 0);
}

bool Image::SaveJpeg(const std::filesystem::path& path, int quality) const
{
    return Save(path, 24, true, quality);
}

bool Image::Save(const std::filesystem::path& path, int bpp, bool jpeg, int quality) const
{
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    FIBITMAP* bitmap = FreeImage_Allocate(width, height, bpp);
    if (!bitmap)
        return false;
    auto byte = [](float v) { return static_cast<BYTE>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    int step = bpp / 8;
    for (int y = 0; y < height; ++y) {
        // FreeImage pads rows to a multiple of four bytes, so each row is asked for its own
        // address.
        BYTE* line = FreeImage_GetScanLine(bitmap, y);
        for (int x = 0; x < width; ++x) {
            const glm::vec4& c = At(x, y);
            BYTE* px = line + x * step;
            // FreeImage's channel offsets differ between platforms, hence the named positions.
            px[FI_RGBA_RED] = byte(c.r);
            px[FI_RGBA_GREEN] = byte(c.g);
            px[FI_RGBA_BLUE] = byte(c.b);
            if (step == 4)
                px[FI_RGBA_ALPHA] = byte(c.a);
        }
    }
    std::string name = path.string();
    BOOL ok = jpeg ? FreeImage_Save(FIF_JPEG, bitmap, name.c_str(), quality | JPEG_SUBSAMPLING_444)
                   : FreeImage_Save(FIF_PNG, bitmap, name.c_str(), PNG_Z_BEST_SPEED);
    FreeImage_Unload(bitmap);
    if (!ok)
        std::fprintf(stderr, "contentgen: cannot write %s\n", name.c_str());
    return ok != 0;
}

glm::vec3 Hex(unsigned rgb)
{
    return glm::vec3((rgb >> 16) & 255u, (rgb >> 8) & 255u, rgb & 255u) / 255.0f;
}

float Smooth(float edge0, float edge1, float x)
{
    // The edges must differ, as their distance is the divisor.
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

float Band(float x, float lo, float hi, float soft)
{
    // Each edge is centred on its limit, so x = lo gives about 0.5 in a band much wider than soft.
    // soft must be above 0.
    return Smooth(lo - soft, lo + soft, x) * (1.0f - Smooth(hi - soft, hi + soft, x));
}

} // namespace gen
