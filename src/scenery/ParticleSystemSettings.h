#pragma once
// The plain records a particle system is made from.
#include "render/CTexture.h"
#include "render/Mesh.h"
#include "scenery/ParticleSpawnShape.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>

// Which FloatGenerator to make: kind 0 a constant `value`, kind 1 a random value
// of [`min`, `max`], any other kind none at all (a system lacking a generator
// never spawns).
struct FloatGeneratorSettings {
    int32_t kind = 0;
    float value = 0.0f;
    float min = 0.0f;
    float max = 0.0f;
};

struct ParticleSystemSettings {
    // 0: particles live in the emitter's frame and move with it; 1: in world space.
    int32_t simulationSpace = 1;
    int32_t capacity = 0;           // slots
    float emissionRate = 0.0f;      // particles per second
    glm::vec3 position{0.0f};       // emitter position, world
    glm::vec3 rotationAxis{0.0f, 0.0f, 1.0f};
    float rotationAngle = 0.0f;     // radians
    FloatGeneratorSettings sizeGenerator;
    FloatGeneratorSettings speedGenerator;
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<CTexture> texture;
    std::shared_ptr<ParticleSpawnShape> spawnShape;
    float lifetime = 0.0f;          // seconds
};
