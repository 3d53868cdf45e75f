#include "scenery/PlaneMesh.h"

std::shared_ptr<Mesh> CreatePlaneMesh(float size)
{
    const float h = size * 0.5f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    const std::vector<MeshVertex> vertices = {
        {{-h, 0.0f, -h}, {0.0f, 0.0f}, up},
        {{-h, 0.0f, h}, {0.0f, 1.0f}, up},
        {{h, 0.0f, -h}, {1.0f, 0.0f}, up},
        {{h, 0.0f, h}, {1.0f, 1.0f}, up},
    };
    // Counter-clockwise seen from above, so only the upper side survives culling.
    const std::vector<uint32_t> indices = {0, 3, 2, 0, 1, 3};
    auto mesh = std::make_shared<Mesh>(vertices, indices, MeshLayout::Interleaved);
    mesh->Upload();
    return mesh;
}
