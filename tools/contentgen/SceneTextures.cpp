// The images of the scene around the car: road, ground, rings and rain.
//
// Road and terrain images. All of them repeat in the game, so every noise is
// periodic over the image and every stroke wraps round its edges.
//
// road.png: u (image x) runs along the road and repeats, v (image y) runs
// across it, 0 on the left edge and 1 on the right; the markings are
// symmetric about v = 0.5, so the left/right convention cannot show wrong.
// map.png: grey level is how much dirt shows through the grass (0 grass, 1 dirt).
//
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

// Periodic fractal noise over an image of w x h pixels with cells of `cell` pixels.
float TileNoise(glm::vec2 pixel, int w, int h, int cell, int octaves, uint32_t seed)
{
    glm::ivec2 period(w / cell, h / cell);
    return Fbm2(pixel / static_cast<float>(cell), period, octaves, seed);
}

Image MakeRoad()
{
    const int w = 1024, h = 256;
    Image img(w, h);
    img.FillPixels([&](glm::vec2 p) {
        float u = p.x / w, v = p.y / h;
        // Asphalt: grey grain, brighter aggregate specks, darker wet patches.
        float grain = TileNoise(p, w, h, 4, 3, 11u);
        float patches = TileNoise(p, w, h, 128, 3, 12u);
        float speck = Hash01(static_cast<int>(p.x), static_cast<int>(p.y), 0, 13u);
        float base = 0.22f + 0.035f * grain + 0.03f * patches;
        if (speck > 0.93f)
            base += 0.09f * (speck - 0.93f) / 0.07f;
        if (speck < 0.05f)
            base -= 0.05f;
        glm::vec3 col = glm::vec3(base) * glm::vec3(0.96f, 0.98f, 1.04f);
        // Wheel tracks worn smooth and wet.
        float tracks = Band(v, 0.18f, 0.32f, 0.05f) + Band(v, 0.68f, 0.82f, 0.05f);
        col *= 1.0f - 0.18f * tracks;
        // Darker patches where the surface was repaired.
        CellDistances c = Cells2(p / 128.0f, glm::ivec2(w / 128, h / 128), 14u);
        if ((c.id & 7u) == 0u)
            col *= 1.0f - 0.12f * Smooth(0.45f, 0.4f, c.nearest);
        // Loose grit along the outer edges.
        float shoulder = Smooth(0.03f, 0.0f, v) + Smooth(0.97f, 1.0f, v);
        col = glm::mix(col, glm::vec3(0.16f, 0.15f, 0.14f) + 0.05f * grain, shoulder * 0.8f);

        // Markings: solid edge lines and a dashed centre line, worn a little.
        float wear = 0.85f + 0.15f * TileNoise(p, w, h, 8, 3, 15u);
        float edge = Band(v, 0.04f, 0.08f, 0.004f) + Band(v, 0.92f, 0.96f, 0.004f);
        float dashU = std::fmod(u * 2.0f, 1.0f);
        float centre = Band(v, 0.485f, 0.515f, 0.004f) * Band(dashU, 0.1f, 0.6f, 0.006f);
        float paint = std::min(edge + centre, 1.0f) * wear;
        col = glm::mix(col, glm::vec3(0.92f, 0.92f, 0.88f), paint);
        return glm::vec4(col, 1.0f);
    });
    return img;
}

Image MakeGrass()
{
    const int n = 512;
    Image img(n, n);
    img.FillPixels([&](glm::vec2 p) {
        float large = TileNoise(p, n, n, 128, 3, 21u);
        float small = TileNoise(p, n, n, 16, 3, 22u);
        glm::vec3 col = glm::mix(Hex(0x1f3a14), Hex(0x3f6422), 0.5f + 0.5f * large);
        col *= 0.85f + 0.15f * small;
        return glm::vec4(col, 1.0f);
    });
    // Blades: short, mostly upright strokes in several greens, wrapping round.
    Rng rng(23u);
    // The image spans 40 world units, so a blade is a few pixels long.
    for (int i = 0; i < 30000; ++i) {
        glm::vec2 a(rng.Range(0, n), rng.Range(0, n));
        float angle = rng.Range(-3.1416f, 3.1416f);
        float len = rng.Range(2.5f, 6.0f);
        glm::vec2 b = a + len * glm::vec2(std::cos(angle), std::sin(angle));
        float shade = rng.Uniform();
        glm::vec3 col = glm::mix(Hex(0x2a4c1c), Hex(0x5f8c34), shade);
        if (rng.Uniform() < 0.06f)
            col = glm::mix(col, Hex(0x8c8a50), 0.5f); // a few dry blades
        img.Stroke(a, b, rng.Range(0.4f, 0.75f), glm::vec4(col, 0.7f), true);
    }
    return img;
}

Image MakeDirt()
{
    const int n = 512;
    Image img(n, n);
    img.FillPixels([&](glm::vec2 p) {
        float large = TileNoise(p, n, n, 64, 4, 31u);
        float fine = Hash01(static_cast<int>(p.x), static_cast<int>(p.y), 0, 32u);
        glm::vec3 col = glm::mix(Hex(0x3e2c1e), Hex(0x7a5a3c), 0.5f + 0.5f * large);
        col *= 0.9f + 0.2f * fine;
        // Pebbles: one per cell where the cell's hash allows, lit from the upper left.
        for (int layer = 0; layer < 2; ++layer) {
            int cell = layer == 0 ? 16 : 8;
            glm::vec2 q = p / static_cast<float>(cell);
            CellDistances c = Cells2(q, glm::ivec2(n / cell), 33u + layer);
            float radius = 0.18f + 0.2f * static_cast<float>(c.id & 255u) / 255.0f;
            if ((c.id >> 8 & 3u) != 0u)
                continue;
            float inside = Smooth(radius, radius - 0.06f, c.nearest);
            if (inside <= 0.0f)
                continue;
            float tone = static_cast<float>(c.id >> 12 & 255u) / 255.0f;
            glm::vec3 stone = glm::mix(Hex(0x4f463d), Hex(0x7a6c5a), tone);
            float dome = std::sqrt(std::max(0.0f, 1.0f - (c.nearest / radius) * (c.nearest / radius)));
            stone *= 0.6f + 0.5f * dome;
            col = glm::mix(col * 0.8f, stone, inside);
        }
        return glm::vec4(col, 1.0f);
    });
    return img;
}

Image MakeBlendMap()
{
    const int n = 512;
    Image img(n, n);
    img.FillPixels([&](glm::vec2 p) {
        float patches = TileNoise(p, n, n, 128, 5, 41u);
        float dirt = Smooth(0.05f, 0.45f, patches);
        return glm::vec4(glm::vec3(dirt), 1.0f);
    });
    return img;
}

} // namespace

bool WriteRoadTexture(const Root& root)
{
    return MakeRoad().SavePng(root / "textures" / "road.png", false);
}

bool WriteTerrainTextures(const Root& root)
{
    Root folder = root / "textures" / "Terrain";
    bool ok = MakeBlendMap().SavePng(folder / "map.png", false);
    ok = MakeGrass().SaveJpeg(folder / "grassfloor01.jpg") && ok;
    ok = MakeDirt().SaveJpeg(folder / "dirtpile01.jpg") && ok;
    return ok;
}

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
        glm::vec3 col = glm::mix(Hex(0xa4bfe6), Hex(0xeef5ff), 0.4f * uv.y + 0.5f * streak);
        // Mostly see-through, so the drops read as streaks of water, not flakes.
        float alpha = (0.2f + 0.25f * uv.y + 0.25f * streak) * border;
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
