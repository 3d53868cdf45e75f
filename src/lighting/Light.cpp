#include "lighting/Light.h"

void Light::SetUniforms(const ShaderProgram& program, int index) const
{
    // The name comes from the most derived type, so a spot light writes these under "gSpotLights[".
    const std::string element = GetUniformName(index);
    program.SetUniform(element + ".isOn", static_cast<int>(isOn));
    program.SetUniform(element + ".color", color);
    program.SetUniform(element + ".ambient", ambient);
    program.SetUniform(element + ".diffuse", diffuse);
    program.SetUniform(element + ".specular", specular);
}
