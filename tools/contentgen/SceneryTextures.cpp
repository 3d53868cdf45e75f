// Images for the floating rings and the rain drops.
//
// floaty.png: u runs round the ring (eight coloured segments, one per ring of
// the course, split by thin white seams), v runs round the tube.
// rainDriplet.png: pale blue-white with soft alpha. The drop pyramid maps its
// corners to (0, 0), (0.25, 0), (0.5, 1), (0.75, 1), so the image changes
// mostly with v and fades out softly towards every border.
#include "Generators.h"
#include "Image.h"
#include "Noise.h"

#include <cmath>

namespace gen {

namespace {

Image MakeFloaty()
{
    static const unsigned colours[8] = {0xe8413c, 0xf28a2e, 0xf5d23a, 0x5cc450,
                                        0x36b6c9, 0x3a6fd8, 0x8a4fd0, 0xe0509c};
    const int w = 512, h = 256;
    Image img(w, h);
    img.Fill([&](glm::vec2 uv) {
        float segment = uv.x * 8.0f;
        int index = static_cast<int>(segment) & 7;
        float within = segment - std::floor(segment);
        glm::vec3 col = Hex(colours[index]);
        // Plastic sheen: lighter along one side of the tube, darker on the other.
        float around = std::cos(uv.y * 6.2831853f);
        col *= 0.92f + 0.12f * around;
        col = glm::mix(col, glm::vec3(1.0f), 0.35f * Band(uv.y, 0.2f, 0.3f, 0.05f));
        float seam = Band(within, -0.02f, 0.02f, 0.004f) + Band(within, 0.98f, 1.02f, 0.004f);
        col = glm::mix(col, glm::vec3(0.97f), std::min(seam, 1.0f));
        return glm::vec4(col, 1.0f);
    });
    return img;
}

Image MakeRainDrop()
{
    const int n = 256;
    Image img(n, n);
    img.Fill([&](glm::vec2 uv) {
        float border = Smooth(0.0f, 0.12f, uv.x) * Smooth(1.0f, 0.88f, uv.x) *
                       Smooth(0.0f, 0.1f, uv.y) * Smooth(1.0f, 0.9f, uv.y);
        float streak = std::exp(-std::pow((uv.x - 0.5f) * 5.0f, 2.0f));
        glm::vec3 col = glm::mix(Hex(0xaec8ec), Hex(0xf4f9ff), 0.4f * uv.y + 0.5f * streak);
        float alpha = (0.35f + 0.3f * uv.y + 0.25f * streak) * border;
        return glm::vec4(col, alpha);
    });
    return img;
}

} // namespace

bool WriteFloatyTexture(const Root& root)
{
    return MakeFloaty().SavePng(root / "textures" / "floaty.png", false);
}

bool WriteRainDropTexture(const Root& root)
{
    return MakeRainDrop().SavePng(root / "textures" / "rainDriplet.png", true);
}

} // namespace gen
