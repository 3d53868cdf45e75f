#pragma once
// A light from infinitely far away along `direction` (the way its rays travel,
// not necessarily unit length): the sun.
#include "lighting/Light.h"

#include <glm/vec3.hpp>

class DirectionalLight : public Light {
public:
    void SetUniforms(const ShaderProgram& program, int index) const override;
    std::string GetUniformName(int index) const override;

    glm::vec3 direction{0.0f};
};
