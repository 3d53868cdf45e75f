#include "lighting/LightUniformNames.h"

#include "lighting/Light.h"

#include <map>
#include <typeindex>
#include <typeinfo>
#include <utility>

LightUniformNames::LightUniformNames(const std::string& element)
    : isOn(element + ".isOn"), color(element + ".color"), ambient(element + ".ambient"),
      diffuse(element + ".diffuse"), specular(element + ".specular"), direction(element + ".direction"),
      position(element + ".position"), range(element + ".range"), attenuationC0(element + ".attenuation.c0"),
      attenuationC1(element + ".attenuation.c1"), attenuationC2(element + ".attenuation.c2"),
      cutOffAngle(element + ".cutOffAngle"), expFactor(element + ".expFactor")
{
}

const LightUniformNames& LightUniformNames::For(const Light& light, int index)
{
    // Keyed by the dynamic type, since that type's GetUniformName picks the array.
    // Map nodes never move, so the references handed out stay valid.
    static std::map<std::pair<std::type_index, int>, LightUniformNames> built;
    const std::pair<std::type_index, int> key(typeid(light), index);
    auto found = built.find(key);
    if (found == built.end())
        found = built.emplace(key, LightUniformNames(light.GetUniformName(index))).first;
    return found->second;
}
