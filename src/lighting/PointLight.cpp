/*
 * Writes the shared light values, then position, range and attenuation. SpotLight runs this as its
 * base step, and the names follow the dynamic type, so its values land in the spot light array.
 */
#include "lighting/PointLight.h"

#include "lighting/LightUniformNames.h"

void PointLight::SetUniforms(const ShaderProgram& program, int index) const
{
    Light::SetUniforms(program, index);
    const LightUniformNames& names = LightUniformNames::For(*this, index);
    program.SetUniform(names.position, position);
    program.SetUniform(names.range, range);
    program.SetUniform(names.attenuationC0, attenuation.c0);
    program.SetUniform(names.attenuationC1, attenuation.c1);
    program.SetUniform(names.attenuationC2, attenuation.c2);
}

std::string PointLight::GetUniformName(int index) const
{
    return "gPointLights[" + std::to_string(index) + "]";
}
