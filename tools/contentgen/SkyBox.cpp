// The dusk sky box: six cube faces computed pixel by pixel from the direction
// each texel stands for, so neighbouring faces agree along their edges.
//
// The game uploads each face as FreeImage holds it (bottom row first) straight
// into GL_TEXTURE_CUBE_MAP_POSITIVE_X + i and samples with the world direction
// from the eye. So the image row held first is GL's t = 0 row, and each texel's
// direction follows GL's face table (sc, tc, major axis). Seen in an ordinary
// viewer the faces therefore look upside down, hence the "flipped" folder.
//
// The low sun sits towards +x (the heading of the start straight), a little
// to the -z side, about 5 degrees above the horizon.
#include "Generators.h"
#include "Image.h"
#include "Noise.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <thread>

namespace gen {

namespace {

constexpr int kFaceSize = 512;
const glm::vec3 kSunDirection = glm::normalize(glm::vec3(std::cos(0.17f), 0.085f, -std::sin(0.17f)));

// Direction of the texel at face coordinates (s, t), each in 0..1, by GL's
// cube-map selection rule, in the upload order +X, -X, +Y, -Y, +Z, -Z.
glm::vec3 FaceDirection(int face, float s, float t)
{
    float sc = 2.0f * s - 1.0f, tc = 2.0f * t - 1.0f;
    switch (face) {
    case 0: return {1.0f, -tc, -sc};
    case 1: return {-1.0f, -tc, sc};
    case 2: return {sc, 1.0f, tc};
    case 3: return {sc, -1.0f, -tc};
    case 4: return {sc, -tc, 1.0f};
    default: return {-sc, -tc, -1.0f};
    }
}

// Elevation (sine) of a ridge line at the given horizontal direction; noise on
// the unit circle keeps it continuous all the way round.
float Ridge(glm::vec2 horizontal, float base, float height, float frequency, uint32_t seed)
{
    glm::vec3 p(horizontal.x * frequency, horizontal.y * frequency, 0.37f * seed);
    float n = Smooth(-0.45f, 0.6f, Fbm3(p, 4, seed, 0.5f));
    return base + height * n * n;
}

glm::vec3 SkyColour(glm::vec3 d)
{
    d = glm::normalize(d);
    float cs = glm::dot(d, kSunDirection);
    float towardSun = std::pow(0.5f + 0.5f * cs, 3.0f);
    float up = std::max(d.y, 0.0f);

    // Base gradient: warm at the horizon on the sun's side, mauve elsewhere,
    // violet above and deep indigo at the zenith.
    glm::vec3 horizon = glm::mix(Hex(0x8c6f93), Hex(0xffa25a), towardSun);
    float t = std::pow(up, 0.5f);
    float wide = std::pow(0.5f + 0.5f * cs, 1.5f);
    glm::vec3 col = glm::mix(horizon, Hex(0x5a4a7e), Smooth(0.0f, 0.45f, t));
    col = glm::mix(col, Hex(0x1c2150), Smooth(0.35f, 1.0f, t));

    // A warm band along the horizon that reaches far round from the sun.
    col = glm::mix(col, Hex(0xf07a55), 0.6f * wide * std::exp(-up * 9.0f));

    // Sun glow, then the disc itself.
    float angle = std::acos(std::clamp(cs, -1.0f, 1.0f));
    col += Hex(0xff8a3c) * (0.55f * std::exp(-angle * 5.0f) + 0.6f * std::exp(-angle * 28.0f));
    col = glm::mix(col, Hex(0xfff1d0), Smooth(0.03f, 0.022f, angle));

    // Cloud deck seen in perspective: noise on a plane above the eye,
    // stretched into streaks, thinning into the band where the sun shines.
    if (d.y > 0.0f) {
        glm::vec2 plane = glm::vec2(d.x, d.z) / (d.y + 0.06f);
        glm::vec2 q(plane.x * 0.55f + plane.y * 0.25f, plane.y * 1.4f - plane.x * 0.2f);
        float n = Fbm2(q * 0.9f, glm::ivec2(0), 6, 911u, 0.55f);
        float cover = Smooth(-0.05f, 0.35f, n + 0.12f - 0.25f * Smooth(0.35f, 0.0f, d.y));
        cover *= Smooth(0.0f, 0.1f, d.y);
        float lit = Smooth(0.25f, -0.1f, n) * (0.3f + 0.7f * towardSun);
        glm::vec3 cloud = glm::mix(Hex(0x3b3552), Hex(0xe28a6a), lit * std::exp(-angle * 1.2f));
        cloud = glm::mix(cloud, Hex(0x2a2a45), Smooth(0.2f, 0.9f, d.y) * 0.6f);
        col = glm::mix(col, cloud, cover * 0.92f);
    }

    // Mist along the horizon.
    glm::vec3 mist = glm::mix(Hex(0x7d6b8a), Hex(0xe8a070), towardSun);
    col = glm::mix(col, mist, 0.55f * std::exp(-std::abs(d.y) * 22.0f));

    // Two ranges of hills, the far one hazy, the near one dark with a tree line.
    glm::vec2 h = glm::normalize(glm::vec2(d.x, d.z) + glm::vec2(1e-6f));
    float far = Ridge(h, 0.015f, 0.11f, 2.2f, 77u);
    float nearRidge = Ridge(h, 0.006f, 0.05f, 3.5f, 131u) +
                      0.004f * (0.5f + 0.5f * Fbm3(glm::vec3(h * 60.0f, 1.0f), 2, 7u));
    glm::vec3 farHill = glm::mix(glm::mix(Hex(0x4c4666), mist, 0.35f + 0.25f * towardSun), mist,
                                 0.3f * Smooth(far - 0.04f, far, d.y));
    col = glm::mix(farHill, col, Smooth(far - 0.0015f, far + 0.0015f, d.y));
    glm::vec3 nearHill = glm::mix(Hex(0x23222f), Hex(0x4a3a42), 0.4f * towardSun);
    col = glm::mix(nearHill, col, Smooth(nearRidge - 0.0015f, nearRidge + 0.0015f, d.y));
    if (d.y < 0.0f)
        col = glm::mix(col, Hex(0x1b1d1a), Smooth(0.0f, -0.15f, d.y));
    return col;
}

void ShadeFace(Image& image, int face)
{
    image.Fill([face](glm::vec2 uv) { return glm::vec4(SkyColour(FaceDirection(face, uv.x, uv.y)), 1.0f); });
}

} // namespace

bool WriteSkyBox(const Root& root)
{
    static const char* const suffix[6] = {"rt", "lf", "up", "dn", "bk", "ft"};
    std::vector<Image> faces(6, Image(kFaceSize, kFaceSize));
    // Two workers: the machine the build runs on has two cores.
    std::thread worker([&faces] {
        for (int f = 0; f < 3; ++f)
            ShadeFace(faces[f], f);
    });
    for (int f = 3; f < 6; ++f)
        ShadeFace(faces[f], f);
    worker.join();
    bool ok = true;
    for (int f = 0; f < 6; ++f) {
        std::string name = std::string("duskmoor1_") + suffix[f] + ".jpg";
        ok = faces[f].SaveJpeg(root / "skyboxes" / "duskmoor1" / "flipped" / name) && ok;
    }
    return ok;
}

} // namespace gen
