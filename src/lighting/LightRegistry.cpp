/*
 * Keeps the lights in three global lists and writes them to shaders in one of two ways.
 * UploadLights sends each list whole, with its count. LightsReaching instead tests point and spot
 * lights against a box and returns bit masks of list positions, which UploadLightSlots turns back
 * into lights packed into the first slots. A bit is only an index, so a selection holds just as
 * long as the lists are unchanged.
 */
#include "lighting/LightRegistry.h"

#include <glm/geometric.hpp>

#include <string_view>

std::vector<std::shared_ptr<PointLight>> pointLights;
std::vector<std::shared_ptr<DirectionalLight>> directionalLights;
std::vector<std::shared_ptr<SpotLight>> spotLights;

void AddLight(std::shared_ptr<PointLight> light)
{
    pointLights.push_back(std::move(light));
}

void AddLight(std::shared_ptr<DirectionalLight> light)
{
    directionalLights.push_back(std::move(light));
}

void AddLight(std::shared_ptr<SpotLight> light)
{
    spotLights.push_back(std::move(light));
}

void RemoveAllLights()
{
    pointLights.clear();
    directionalLights.clear();
    spotLights.clear();
}

namespace {

template <typename LightType>
void UploadList(const ShaderProgram& program, std::string_view countName,
                const std::vector<std::shared_ptr<LightType>>& lights)
{
    program.SetUniform(countName, static_cast<int>(lights.size()));
    for (size_t i = 0; i < lights.size(); ++i)
        lights[i]->SetUniforms(program, static_cast<int>(i));
}

} // namespace

void UploadLights(const ShaderProgram& program)
{
    UploadList(program, "pointLightCount", pointLights);
    UploadList(program, "directionalLightCount", directionalLights);
    UploadList(program, "spotLightCount", spotLights);
}

namespace {

// Whether a sphere reaches the box, with a little room for the rounding of
// positions interpolated across a draw.
bool SphereReachesBox(const glm::vec3& centre, float radius, const glm::vec3& low, const glm::vec3& high)
{
    const glm::vec3 nearest = glm::clamp(centre, low, high);
    const float reach = radius + 0.01f;
    // A centre inside the box clamps to itself and gives distance 0. Lengths are compared squared,
    // so the sign needs its own test: range -1 gives a reach of -0.99, whose square would still be
    // positive.
    return reach >= 0.0f && glm::dot(nearest - centre, nearest - centre) <= reach * reach;
}

template <typename LightType>
void UploadSlots(const ShaderProgram& program, const std::vector<std::shared_ptr<LightType>>& lights, uint32_t bits,
                 int slots)
{
    static LightType empty = [] {
        LightType light;
        light.range = -1.0f;
        return light;
    }();
    int slot = 0;
    // Chosen lights are packed without gaps: bits 101 with 4 slots put lights 0 and 2 into slots 0
    // and 1.
    for (size_t i = 0; i < lights.size() && slot < slots; ++i)
        if (bits & (1u << i))
            lights[i]->SetUniforms(program, slot++);
    // No count is sent for slots, and uniforms keep their values between draws, so a leftover slot
    // would still hold a light of an earlier selection.
    for (; slot < slots; ++slot)
        empty.SetUniforms(program, slot);
}

} // namespace

LightSelection LightsReaching(const glm::vec3& low, const glm::vec3& high)
{
    LightSelection selection;
    for (size_t i = 0; i < pointLights.size() && i < kShaderPointLights; ++i) {
        const PointLight& light = *pointLights[i];
        if (light.isOn >= 1 && SphereReachesBox(light.position, light.range, low, high))
            selection.points |= 1u << i;
    }
    for (size_t i = 0; i < spotLights.size() && i < kShaderSpotLights; ++i) {
        const SpotLight& light = *spotLights[i];
        // Only the range is tested, not the cone, so a selected spot light may still miss the box.
        if (light.isOn >= 1 && glm::length(light.direction) != 0.0f
            && SphereReachesBox(light.position, light.range, low, high))
            selection.spots |= 1u << i;
    }
    return selection;
}

void UploadLightSlots(const ShaderProgram& program, LightSelection selection, int pointSlots, int spotSlots)
{
    UploadList(program, "directionalLightCount", directionalLights);
    UploadSlots(program, pointLights, selection.points, pointSlots);
    UploadSlots(program, spotLights, selection.spots, spotSlots);
}
