#pragma once
// Deterministic noise for the content generator: integer hashing, gradient
// noise in 2D (optionally periodic, so textures tile) and 3D (for directions on
// the sky), fractal sums of both, and a periodic cellular noise for pebbles.
// Every function is a pure function of its arguments and seed.
#include <glm/glm.hpp>

#include <cstdint>

namespace gen {

uint32_t Hash(int x, int y, int z, uint32_t seed);
// Uniform in [0, 1).
float Hash01(int x, int y, int z, uint32_t seed);

// Gradient noise in about [-1, 1]. With a period > 0 the lattice wraps every
// `period` cells, so the noise repeats every `period` units along that axis.
float Gradient2(glm::vec2 p, int periodX, int periodY, uint32_t seed);
float Gradient3(glm::vec3 p, uint32_t seed);

// Fractal sums normalised to about [-1, 1]; each octave doubles frequency and
// period, so a periodic base stays periodic.
// A period of 0 on an axis means no wrapping on it.
float Fbm2(glm::vec2 p, glm::ivec2 period, int octaves, uint32_t seed, float gain = 0.5f);
float Fbm3(glm::vec3 p, int octaves, uint32_t seed, float gain = 0.5f);

// Distance to the nearest and second nearest jittered cell centre (cells of
// size 1, wrapping every `period` cells).
struct CellDistances {
    float nearest;
    float second;
    uint32_t id; // hash of the nearest cell, for per-cell colour
};
CellDistances Cells2(glm::vec2 p, glm::ivec2 period, uint32_t seed);

// Small LCG for scattering strokes and stones reproducibly.
class Rng {
public:
    explicit Rng(uint32_t seed) : state(seed * 747796405u + 2891336453u) {}
    uint32_t Next();
    float Uniform(); // [0, 1)
    float Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

private:
    uint32_t state;
};

} // namespace gen
