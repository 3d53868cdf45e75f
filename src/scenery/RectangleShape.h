#pragma once
// A random point of the rectangle [-halfWidth, halfWidth] x [-halfHeight, halfHeight]
// in the emitter's x-y plane (z = 0). Two draws per point: y first, then x.
#include "scenery/ParticleSpawnShape.h"

class RectangleShape : public ParticleSpawnShape {
public:
    RectangleShape(float halfW, float halfH) : halfWidth(halfW), halfHeight(halfH) {}
    glm::vec3 GetPoint() override;

    float halfWidth;
    float halfHeight;
};
