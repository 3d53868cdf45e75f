#pragma once
// What every light of the scene has: a switch, a colour and the factors by
// which the colour enters the ambient, diffuse and specular terms. A light is
// plain data; the shaders get it by uniform name, written as one element of
// the array of its kind ("gPointLights[3].color" and so on).
#include "render/ShaderProgram.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <string>

class Light {
public:
    virtual ~Light() = default;

    // Writes this light as element `index` of its kind's array into the current
    // program, at the locations `program` reports. Overrides call their base first.
    virtual void SetUniforms(const ShaderProgram& program, int index) const;
    // The array element's name, such as "gSpotLights[1]".
    virtual std::string GetUniformName(int index) const = 0;

    int32_t isOn = 1;
    glm::vec4 color{0.0f};
    float ambient = 1.0f;
    float diffuse = 1.0f;
    float specular = 1.0f;
};
