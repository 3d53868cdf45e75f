#pragma once
// Where a particle starts, as a point in the emitter's own frame.
// RectangleShape is the one concrete kind.
#include <glm/vec3.hpp>

class ParticleSpawnShape {
public:
    virtual ~ParticleSpawnShape() = default;
    virtual glm::vec3 GetPoint() = 0;
};
