#pragma once
// The scene's lights, one process-wide list per kind. A light's place in its
// list is its index in every shader's array; lights are never removed, and
// one that is switched off keeps its place.
#include "lighting/DirectionalLight.h"
#include "lighting/LightSelection.h"
#include "lighting/PointLight.h"
#include "lighting/SpotLight.h"
#include "render/ShaderProgram.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

extern std::vector<std::shared_ptr<PointLight>> pointLights;
extern std::vector<std::shared_ptr<DirectionalLight>> directionalLights;
extern std::vector<std::shared_ptr<SpotLight>> spotLights;

void AddLight(std::shared_ptr<PointLight> light);
void AddLight(std::shared_ptr<DirectionalLight> light);
void AddLight(std::shared_ptr<SpotLight> light);
// Empties the three lists, for a scene torn down.
void RemoveAllLights();

// Writes the three counts and every listed light into `program`, which the
// caller has made current. Uniforms the program lacks are ignored by GL.
void UploadLights(const ShaderProgram& program);

// The point lights (of the first 16) and spot lights (of the first 4, the
// shaders' array sizes) that are on, aimed (spots), and whose range reaches
// the axis-aligned box from `low` to `high`. Lights not selected give nothing
// anywhere in the box.
LightSelection LightsReaching(const glm::vec3& low, const glm::vec3& high);

// For a program built with light slots: the directional lights as UploadLights
// writes them, then the selected point and spot lights in index order into
// slots 0, 1, ..., and every further slot up to `pointSlots` and `spotSlots`
// emptied (a negative range reaches nothing).
void UploadLightSlots(const ShaderProgram& program, LightSelection selection, int pointSlots, int spotSlots);
