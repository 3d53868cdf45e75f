/*
 * Extends the chain Light, PointLight, SpotLight, each step writing its own uniforms; the cone's
 * angle goes out in radians, unconverted.
 */
#include "lighting/SpotLight.h"

#include "lighting/LightUniformNames.h"

void SpotLight::SetUniforms(const ShaderProgram& program, int index) const
{
    PointLight::SetUniforms(program, index);
    const LightUniformNames& names = LightUniformNames::For(*this, index);
    program.SetUniform(names.direction, direction);
    program.SetUniform(names.cutOffAngle, cutOffAngle);
    program.SetUniform(names.expFactor, expFactor);
}

std::string SpotLight::GetUniformName(int index) const
{
    return "gSpotLights[" + std::to_string(index) + "]";
}
