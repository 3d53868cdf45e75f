#include "lighting/DirectionalLight.h"

void DirectionalLight::SetUniforms(const ShaderProgram& program, int index) const
{
    Light::SetUniforms(program, index);
    program.SetUniform(GetUniformName(index) + ".direction", direction);
}

std::string DirectionalLight::GetUniformName(int index) const
{
    return "gDirectionalLights[" + std::to_string(index) + "]";
}
