// Paint, glass and tyre images for the retro car: cherry red with twin cream
// racing stripes, a chrome belt line, door seams and a number roundel on each
// flank; tinted glass with a sky reflection; black tyres with white walls.
#include "CarTextures.h"
#include "Noise.h"

#include <algorithm>
#include <cmath>

namespace gen {

namespace {

float Segment(glm::vec2 p, glm::vec2 a, glm::vec2 b)
{
    glm::vec2 ab = b - a;
    float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + t * ab));
}

// The roundel with a "7", in flank coordinates (file units, x to the reader's
// right, y up, origin at the roundel's centre); returns colour and coverage.
glm::vec4 Roundel(glm::vec2 p)
{
    float r = glm::length(p);
    if (r > 6.3f)
        return glm::vec4(0.0f);
    glm::vec3 col = glm::mix(Hex(0xf4efe2), Hex(0x1a1a1a), Band(r, 5.4f, 6.0f, 0.12f));
    float digit = std::min(Segment(p, {-2.4f, 3.0f}, {2.4f, 3.0f}), Segment(p, {2.4f, 3.0f}, {-0.8f, -3.4f}));
    col = glm::mix(col, Hex(0x1a1a1a), Smooth(0.8f, 0.6f, digit));
    return glm::vec4(col, Smooth(6.3f, 6.0f, r));
}

} // namespace

Image MakeCarPaint()
{
    Image img(1024, 512);
    img.Fill([](glm::vec2 uv) {
        float fleck = Hash01(static_cast<int>(uv.x * 1024), static_cast<int>(uv.y * 512), 0, 51u);
        glm::vec3 col = Hex(0xc4302b) * (0.97f + 0.05f * fleck);
        // Twin racing stripes over the top, nose to tail.
        float stripes = Band(uv.y, 0.465f, 0.49f, 0.002f) + Band(uv.y, 0.51f, 0.535f, 0.002f);
        col = glm::mix(col, Hex(0xf1ead6), stripes);
        // Chrome belt line along both flanks, just under the top.
        float belt = Band(uv.y, 0.355f, 0.365f, 0.002f) + Band(uv.y, 0.635f, 0.645f, 0.002f);
        col = glm::mix(col, Hex(0xdadde2), belt);
        // Darker sill below the doors.
        col *= 1.0f - 0.3f * (Smooth(0.14f, 0.1f, uv.y) + Smooth(0.86f, 0.9f, uv.y));
        // Door seams on both flanks.
        float side = Band(uv.y, 0.12f, 0.34f, 0.003f) + Band(uv.y, 0.66f, 0.88f, 0.003f);
        float seams = Band(uv.x, 0.395f, 0.399f, 0.001f) + Band(uv.x, 0.605f, 0.609f, 0.001f);
        col *= 1.0f - 0.6f * seams * side;
        // Roundels: on the right flank the reader's right is towards the tail
        // (+u) and up is +v; on the left flank both turn round.
        for (int flank = 0; flank < 2; ++flank) {
            glm::vec2 local((uv.x - 0.5f) * kCarBodyLength, (uv.y - (flank == 0 ? 0.25f : 0.75f)) * kCarBodyGirth);
            if (flank == 1)
                local = -local;
            glm::vec4 roundel = Roundel(local);
            col = glm::mix(col, glm::vec3(roundel), roundel.a);
        }
        return glm::vec4(col, 1.0f);
    });
    return img;
}

Image MakeCarGlass()
{
    Image img(256, 256);
    img.Fill([](glm::vec2 uv) {
        glm::vec3 col = glm::mix(Hex(0x101826), Hex(0x5a6a8a), Smooth(0.0f, 1.0f, uv.y));
        // A warm sky reflection near the top and two diagonal glints.
        col = glm::mix(col, Hex(0xc48a78), 0.35f * Smooth(0.6f, 1.0f, uv.y));
        float diagonal = uv.x + uv.y * 0.6f;
        float glint = Band(diagonal, 0.42f, 0.52f, 0.02f) * 0.35f + Band(diagonal, 0.6f, 0.64f, 0.01f) * 0.25f;
        col = glm::mix(col, glm::vec3(0.9f, 0.93f, 1.0f), glint);
        return glm::vec4(col, 1.0f);
    });
    return img;
}

Image MakeTyre()
{
    Image img(512, 256);
    img.Fill([](glm::vec2 uv) {
        glm::vec3 col(0.07f);
        // Whitewalls on both sidewalls.
        float wall = Band(uv.y, 0.05f, 0.15f, 0.01f) + Band(uv.y, 0.85f, 0.95f, 0.01f);
        col = glm::mix(col, Hex(0xe8e4da), wall);
        // Tread: two running grooves and zigzag sipes across the crown.
        if (uv.y > 0.38f && uv.y < 0.62f) {
            float grooves = Band(uv.y, 0.465f, 0.475f, 0.003f) + Band(uv.y, 0.525f, 0.535f, 0.003f);
            float zig = std::abs(std::fmod(uv.y * 20.0f, 2.0f) - 1.0f) * 0.006f;
            float sipe = Band(std::fmod(uv.x * 64.0f + zig * 64.0f, 1.0f), 0.0f, 0.12f, 0.02f);
            col *= 1.0f - 0.6f * std::min(grooves + sipe, 1.0f);
            col += 0.03f;
        }
        return glm::vec4(col, 1.0f);
    });
    return img;
}

} // namespace gen
