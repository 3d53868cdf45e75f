#pragma once
// Where one copy of a repeated object stands: position, a turn about an axis
// (any non-zero length; radians, counter-clockwise about the axis) and a
// uniform scale.
#include <glm/vec3.hpp>

struct ObjectTransform {
    glm::vec3 position{0.0f};
    glm::vec3 rotationAxis{0.0f, 1.0f, 0.0f};
    float rotationAngle = 0.0f;
    float scale = 1.0f;
};
