#include "render/MatrixStack.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

void MatrixStack::SetIdentity()
{
    current = glm::mat4(1.0f);
}

void MatrixStack::Push()
{
    saved.push_back(current);
}

void MatrixStack::Pop()
{
    if (saved.empty())
        return;
    current = saved.back();
    saved.pop_back();
}

void MatrixStack::Translate(const glm::vec3& offset)
{
    current = glm::translate(current, offset);
}

void MatrixStack::Rotate(const glm::vec3& axis, float angle)
{
    current = glm::rotate(current, angle, axis);
}

void MatrixStack::Scale(const glm::vec3& factors)
{
    current = glm::scale(current, factors);
}

void MatrixStack::LookAt(const glm::vec3& eye, const glm::vec3& viewPoint, const glm::vec3& up)
{
    // An eye on its view point has no direction and would give a matrix of NaN,
    // which draws nothing at all; looking down -z at least draws the scene.
    const bool noDirection = glm::length(viewPoint - eye) <= 0.0f;
    current = current * glm::lookAt(eye, noDirection ? eye + glm::vec3(0.0f, 0.0f, -1.0f) : viewPoint, up);
}

glm::mat3 ComputeNormalMatrix(const glm::mat4& m)
{
    return glm::transpose(glm::inverse(glm::mat3(m)));
}
