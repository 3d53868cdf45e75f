#pragma once
// The scene's lights, one process-wide list per kind. A light's place in its
// list is its index in every shader's array; lights are never removed, and
// one that is switched off keeps its place.
#include "lighting/DirectionalLight.h"
#include "lighting/PointLight.h"
#include "lighting/SpotLight.h"
#include "render/ShaderProgram.h"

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
