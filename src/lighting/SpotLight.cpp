#include "lighting/SpotLight.h"

void SpotLight::SetUniforms(const ShaderProgram& program, int index) const
{
    PointLight::SetUniforms(program, index);
    const std::string element = GetUniformName(index);
    program.SetUniform(element + ".direction", direction);
    program.SetUniform(element + ".cutOffAngle", cutOffAngle);
    program.SetUniform(element + ".expFactor", expFactor);
}

std::string SpotLight::GetUniformName(int index) const
{
    return "gSpotLights[" + std::to_string(index) + "]";
}
