#pragma once
// The per-slot records of a particle system. ParticleInstance is also the record
// the particle program reads from its shader storage buffer (binding point 3),
// so its bytes follow the std430 layout of
//     struct { int alive; vec3 position; vec4 rotation; vec3 scale; };
// The coins draw through the same program and therefore the same record.
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstddef>
#include <cstdint>

// CPU-only state of one slot.
struct ParticleState {
    float age = 0.0f;      // seconds since the spawn
    float lifetime = 0.0f; // seconds it lives
    glm::vec3 velocity{0.0f};
};

struct ParticleInstance {
    int32_t alive = 0;           // 1 live, 0 free (or a collected coin): draws nothing
    int32_t padding0[3] = {0, 0, 0};
    glm::vec3 position{0.0f};    // world position (emitter frame for a local-space system)
    float padding1 = 0.0f;
    glm::vec4 rotation{0.0f};    // axis in xyz, angle in radians in w
    glm::vec3 scale{0.0f};
    float padding2 = 0.0f;
};

static_assert(sizeof(ParticleInstance) == 64, "ParticleInstance must match the 64-byte std430 record");
static_assert(offsetof(ParticleInstance, alive) == 0);
static_assert(offsetof(ParticleInstance, position) == 16);
static_assert(offsetof(ParticleInstance, rotation) == 32);
static_assert(offsetof(ParticleInstance, scale) == 48);
