#include "lighting/Light.h"

#include "lighting/LightUniformNames.h"

void Light::SetUniforms(const ShaderProgram& program, int index) const
{
    // The names come from the most derived type, so a spot light writes these under "gSpotLights[".
    const LightUniformNames& names = LightUniformNames::For(*this, index);
    program.SetUniform(names.isOn, static_cast<int>(isOn));
    program.SetUniform(names.color, color);
    program.SetUniform(names.ambient, ambient);
    program.SetUniform(names.diffuse, diffuse);
    program.SetUniform(names.specular, specular);
}
