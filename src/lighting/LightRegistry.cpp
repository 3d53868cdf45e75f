#include "lighting/LightRegistry.h"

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
