#pragma once
// The current model-view transform and the copies saved by Push. Every transform
// multiplies the current matrix on the right, so the one written last in code is
// the first applied to a vertex.
#include "render/SavedMatrices.h"

#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class MatrixStack {
public:
    void SetIdentity();
    void Push();
    void Pop(); // on an empty stack the current matrix stays as it is
    glm::mat4& Top() { return current; }
    const glm::mat4& Top() const { return current; }

    void Translate(const glm::vec3& offset);
    void Rotate(const glm::vec3& axis, float angle); // radians; axis of any non-zero length
    void Scale(const glm::vec3& factors);
    void LookAt(const glm::vec3& eye, const glm::vec3& viewPoint, const glm::vec3& up);

    SavedMatrices saved;
    glm::mat4 current{1.0f};
};

// transpose(inverse(upper-left 3x3 of m)): turns normals as m turns positions.
glm::mat3 ComputeNormalMatrix(const glm::mat4& m);
