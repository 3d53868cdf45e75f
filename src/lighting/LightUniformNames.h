#pragma once
// The full uniform names of one light as one element of its kind's array
// ("gSpotLights[1].isOn" through "gSpotLights[1].expFactor"). Lights are
// uploaded into every lit program at every lit draw; the names are built the
// first time a light type and index are uploaded and kept for the whole run,
// so an upload builds no strings.
#include <string>

class Light;

class LightUniformNames {
public:
    // The names for `light` written as element `index`: made from the element
    // name that the light's most derived type gives (GetUniformName), once per
    // type and index. The reference stays valid until the process ends.
    static const LightUniformNames& For(const Light& light, int index);

    explicit LightUniformNames(const std::string& element);

    // Every light.
    std::string isOn, color, ambient, diffuse, specular;
    // Directional and spot lights.
    std::string direction;
    // Point and spot lights.
    std::string position, range, attenuationC0, attenuationC1, attenuationC2;
    // Spot lights.
    std::string cutOffAngle, expFactor;
};
