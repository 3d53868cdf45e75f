#include "lighting/PointLight.h"

void PointLight::SetUniforms(const ShaderProgram& program, int index) const
{
    Light::SetUniforms(program, index);
    const std::string element = GetUniformName(index);
    program.SetUniform(element + ".position", position);
    program.SetUniform(element + ".range", range);
    program.SetUniform(element + ".attenuation.c0", attenuation.c0);
    program.SetUniform(element + ".attenuation.c1", attenuation.c1);
    program.SetUniform(element + ".attenuation.c2", attenuation.c2);
}

std::string PointLight::GetUniformName(int index) const
{
    return "gPointLights[" + std::to_string(index) + "]";
}
