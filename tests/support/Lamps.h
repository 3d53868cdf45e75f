#pragma once
// A point light put into the scene's list for a test: where it stands, how far
// it reaches and whether it is on; its colour and strength are left at zero.
#include "lighting/LightRegistry.h"

#include <glm/vec3.hpp>

#include <memory>

namespace testsupport {

inline std::shared_ptr<PointLight> AddLamp(const glm::vec3& position, float range, int isOn = 1)
{
    auto lamp = std::make_shared<PointLight>();
    lamp->position = position;
    lamp->range = range;
    lamp->isOn = isOn;
    AddLight(lamp);
    return lamp;
}

} // namespace testsupport
