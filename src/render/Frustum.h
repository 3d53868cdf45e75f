#pragma once
// The six planes of a view volume, taken from a projection x model-view
// matrix, for throwing away what cannot be seen before it is drawn.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

class Frustum {
public:
    // Planes in the space the matrix maps from (its model space).
    explicit Frustum(const glm::mat4& clipFromModel);

    // False only when the axis-aligned box lies wholly outside one plane, so
    // it may answer true for a box that is just outside a corner.
    bool MayShow(const glm::vec3& low, const glm::vec3& high) const;

private:
    glm::vec4 planes[6];
};
