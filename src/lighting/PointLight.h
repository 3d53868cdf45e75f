#pragma once
// A light at a point whose strength falls with distance d as
// 1 / (c0 + c1 d + c2 d^2) and stops at `range`: a street lamp.
#include "lighting/Light.h"

#include <glm/vec3.hpp>

class PointLight : public Light {
public:
    struct Attenuation {
        float c0 = 0.0f;
        float c1 = 0.0f;
        float c2 = 0.0f;
    };

    void SetUniforms(const ShaderProgram& program, int index) const override;
    std::string GetUniformName(int index) const override;

    glm::vec3 position{0.0f};
    float range = 0.0f;
    Attenuation attenuation;
};
