// Noise implementations. Gradients come from hashed lattice corners; the
// quintic fade keeps second derivatives continuous so shading shows no grid.
#include "Noise.h"

#include <cmath>

namespace gen {

namespace {

// Computes repeatable noise for textures from integer hashes, without tables or stored state,
// apart from Rng, which carries its own. Hash mixes lattice coordinates with a seed, Hash01 maps
// that to 0..1, and the gradient and cell functions build on both. Fbm2 and Fbm3 add up octaves of
// the gradient noise. Tiling comes from Wrap, which folds lattice coordinates before they are
// hashed, so opposite borders see the same values. The same input and seed give the same result.
int Wrap(int v, int period)
{
    if (period <= 0)
        return v;
    // The remainder can be negative: with period 8, v = -1 gives -1 and is lifted to 7. A period
    // of 0 or less turns wrapping off.
    int r = v % period;
    return r < 0 ? r + period : r;
}

float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

glm::vec2 Grad2(int x, int y, uint32_t seed)
{
    float a = Hash01(x, y, 0, seed) * 6.2831853f;
    return {std::cos(a), std::sin(a)};
}

glm::vec3 Grad3(int x, int y, int z, uint32_t seed)
{
    // Uniform direction on the sphere from two hashes.
    float u = Hash01(x, y, z, seed) * 2.0f - 1.0f;
    float a = Hash01(x, y, z, seed ^ 0x9e3779b9u) * 6.2831853f;
    // Radius of the sphere's circle at height u; u stays within -1..1, so the root is defined.
    float s = std::sqrt(1.0f - u * u);
    return {s * std::cos(a), s * std::sin(a), u};
}

} // namespace

uint32_t Hash(int x, int y, int z, uint32_t seed)
{
    // Unsigned arithmetic wraps by definition, which the mixing relies on. The rotations between
    // coordinates make their order count, so swapping x and y generally changes the result.
    uint32_t h = seed * 0x27d4eb2du;
    h ^= static_cast<uint32_t>(x) * 0x85ebca6bu;
    h = (h << 13) | (h >> 19);
    h ^= static_cast<uint32_t>(y) * 0xc2b2ae35u;
    h = (h << 17) | (h >> 15);
    h ^= static_cast<uint32_t>(z) * 0x165667b1u;
    h ^= h >> 16;
    h *= 0x7feb352du;
    h ^= h >> 15;
    h *= 0x846ca68bu;
    h ^= h >> 16;
    return h;
}

float Hash01(int x, int y, int z, uint32_t seed)
{
    // The top 24 bits fit a float exactly, so the result stays below 1; converting all 32 could
    // round up to it.
    return static_cast<float>(Hash(x, y, z, seed) >> 8) / 16777216.0f;
}

float Gradient2(glm::vec2 p, int periodX, int periodY, uint32_t seed)
{
    // Floor comes before the cast because a cast rounds towards zero: -0.3 must fall in cell -1
    // with t = 0.7.
    glm::vec2 f = glm::floor(p);
    glm::vec2 t = p - f;
    int x0 = static_cast<int>(f.x), y0 = static_cast<int>(f.y);
    float result[2][2];
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            // Only the hashed coordinates wrap, while the offset below stays local. With period 4,
            // the right corner of cell 3 uses the gradient of corner 0.
            glm::vec2 g = Grad2(Wrap(x0 + i, periodX), Wrap(y0 + j, periodY), seed);
            result[j][i] = glm::dot(g, t - glm::vec2(i, j));
        }
    float u = Fade(t.x), v = Fade(t.y);
    float a = result[0][0] + u * (result[0][1] - result[0][0]);
    float b = result[1][0] + u * (result[1][1] - result[1][0]);
    // Unit gradients in 2D reach about 0.707 at most, so the factor stretches the range to roughly
    // -1..1.
    return 1.41f * (a + v * (b - a));
}

float Gradient3(glm::vec3 p, uint32_t seed)
{
    glm::vec3 f = glm::floor(p);
    glm::vec3 t = p - f;
    int x0 = static_cast<int>(f.x), y0 = static_cast<int>(f.y), z0 = static_cast<int>(f.z);
    float c[2][2][2];
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                c[k][j][i] = glm::dot(Grad3(x0 + i, y0 + j, z0 + k, seed), t - glm::vec3(i, j, k));
    float u = Fade(t.x), v = Fade(t.y), w = Fade(t.z);
    auto lerp = [](float a, float b, float s) { return a + s * (b - a); };
    float z0v = lerp(lerp(c[0][0][0], c[0][0][1], u), lerp(c[0][1][0], c[0][1][1], u), v);
    float z1v = lerp(lerp(c[1][0][0], c[1][0][1], u), lerp(c[1][1][0], c[1][1][1], u), v);
    return 1.3f * lerp(z0v, z1v, w);
}

float Fbm2(glm::vec2 p, glm::ivec2 period, int octaves, uint32_t seed, float gain)
{
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Gradient2(p, period.x, period.y, seed + 101u * o);
        norm += amp;
        amp *= gain;
        p *= 2.0f;
        // The period doubles with the frequency, so each octave still closes at the same border: 4
        // becomes 8, then 16.
        period *= 2;
    }
    // Dividing by the summed weights keeps the range independent of the octave count; three
    // octaves at gain 0.5 give 1.75. At least one octave is needed.
    return sum / norm;
}

float Fbm3(glm::vec3 p, int octaves, uint32_t seed, float gain)
{
    float sum = 0.0f, amp = 1.0f, norm = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        sum += amp * Gradient3(p, seed + 101u * o);
        norm += amp;
        amp *= gain;
        p *= 2.03f; // not exactly 2, so octaves do not line up on one lattice
    }
    return sum / norm;
}

CellDistances Cells2(glm::vec2 p, glm::ivec2 period, uint32_t seed)
{
    glm::vec2 f = glm::floor(p);
    int cx = static_cast<int>(f.x), cy = static_cast<int>(f.y);
    CellDistances d{1e9f, 1e9f, 0};
    for (int j = -1; j <= 1; ++j)
        for (int i = -1; i <= 1; ++i) {
            int wx = Wrap(cx + i, period.x), wy = Wrap(cy + j, period.y);
            // The point's place in its cell comes from the wrapped cell, but its position uses the
            // unwrapped one, so distances stay right across a border.
            glm::vec2 centre = glm::vec2(cx + i, cy + j) +
                               glm::vec2(Hash01(wx, wy, 1, seed), Hash01(wx, wy, 2, seed));
            float dist = glm::length(p - centre);
            if (dist < d.nearest) {
                // The former nearest point becomes the second, so it must be saved before being
                // overwritten.
                d.second = d.nearest;
                d.nearest = dist;
                d.id = Hash(wx, wy, 3, seed);
            } else if (dist < d.second) {
                d.second = dist;
            }
        }
    return d;
}

uint32_t Rng::Next()
{
    // The state advances first and the output is scrambled from the new value, so equal starting
    // states give equal sequences.
    state = state * 747796405u + 2891336453u;
    uint32_t word = ((state >> ((state >> 28u) + 4u)) ^ state) * 277803737u;
    return (word >> 22u) ^ word;
}

// Uses the same 24-bit mapping as Hash01, so 1 is never returned.
float Rng::Uniform() { return static_cast<float>(Next() >> 8) / 16777216.0f; }

} // namespace gen
