/*
 * Writes the values shared by all lights first, then the direction just as stored, without
 * normalising it.
 */
#include "lighting/DirectionalLight.h"

#include "lighting/LightUniformNames.h"

void DirectionalLight::SetUniforms(const ShaderProgram& program, int index) const
{
    Light::SetUniforms(program, index);
    program.SetUniform(LightUniformNames::For(*this, index).direction, direction);
}

std::string DirectionalLight::GetUniformName(int index) const
{
    return "gDirectionalLights[" + std::to_string(index) + "]";
}
