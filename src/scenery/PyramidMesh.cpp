/*
 * Lists a pyramid's four base corners and its apex, joins them by index and uploads the mesh
 * before returning it.
 */
#include "scenery/PyramidMesh.h"

#include <vector>

std::shared_ptr<Mesh> CreatePyramidMesh(float halfBase, float height)
{
    const float a = halfBase;
    const glm::vec3 up(0.0f, 0.0f, 1.0f);
    // Every vertex shares the one normal: the drops are drawn unlit.
    const std::vector<MeshVertex> vertices = {
        {{-a, a, 0.0f}, {0.0f, 0.0f}, up},
        {{a, a, 0.0f}, {0.25f, 0.0f}, up},
        {{a, -a, 0.0f}, {0.5f, 1.0f}, up},
        {{-a, -a, 0.0f}, {0.75f, 1.0f}, up},
        {{0.0f, 0.0f, height}, {0.5f, 1.0f}, up},
    };
    // Each side joins one base edge to the apex, vertex 4; the last runs from corner 3 back to 0
    // to close the ring.
    const std::vector<uint32_t> indices = {0, 1, 2, 0, 2, 3,                      // base
                                           0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4}; // sides
    auto mesh = std::make_shared<Mesh>(vertices, indices, MeshLayout::Separate);
    mesh->Upload();
    return mesh;
}
