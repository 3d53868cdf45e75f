#pragma once
// A point light that shines only into a cone about `direction`: a car lamp.
// `cutOffAngle` is the cone's half-angle, from the axis to the edge, in
// radians; `expFactor` shapes how the light fades from the axis to that edge.
#include "lighting/PointLight.h"

class SpotLight : public PointLight {
public:
    void SetUniforms(const ShaderProgram& program, int index) const override;
    std::string GetUniformName(int index) const override;

    glm::vec3 direction{0.0f};
    float cutOffAngle = 0.0f;
    float expFactor = 0.0f;
};
