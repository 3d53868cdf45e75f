/*
 * Builds flat square grounds as indexed triangles and uploads them before handing them out. The
 * plain version writes its four corners by hand; the tiled one lays a grid of shared vertices row
 * by row and then joins them, with the same winding, so either can stand in for the other.
 */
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

std::shared_ptr<Mesh> CreateTiledPlaneMesh(float size, int tiles)
{
    const float h = size * 0.5f;
    const glm::vec3 up(0.0f, 1.0f, 0.0f);
    // Each row needs one more vertex than tiles: 2 tiles a side make 3 x 3 = 9 vertices and 2 x 2
    // x 6 = 24 indices.
    const int side = tiles + 1;
    std::vector<MeshVertex> vertices;
    vertices.reserve(static_cast<size_t>(side) * side);
    for (int j = 0; j < side; ++j) {
        for (int i = 0; i < side; ++i) {
            // Needs at least one tile, as the count is the divisor. Dividing afresh each time,
            // instead of adding steps, makes the last coordinate exactly 1.
            const float u = static_cast<float>(i) / static_cast<float>(tiles);
            const float v = static_cast<float>(j) / static_cast<float>(tiles);
            vertices.push_back({{-h + size * u, 0.0f, -h + size * v}, {u, v}, up});
        }
    }
    std::vector<uint32_t> indices;
    indices.reserve(static_cast<size_t>(tiles) * tiles * 6);
    for (int j = 0; j < tiles; ++j) {
        for (int i = 0; i < tiles; ++i) {
            // With 2 tiles a side, the tile at j = 1, i = 0 has a = 3, b = 6, c = 4 and d = 7.
            const uint32_t a = static_cast<uint32_t>(j * side + i); // (-x, -z) corner
            const uint32_t b = a + static_cast<uint32_t>(side);     // (-x, +z)
            const uint32_t c = a + 1;                               // (+x, -z)
            const uint32_t d = b + 1;                               // (+x, +z)
            // The whole square's winding: counter-clockwise from above.
            for (uint32_t index : {a, d, c, a, b, d})
                indices.push_back(index);
        }
    }
    auto mesh = std::make_shared<Mesh>(vertices, indices, MeshLayout::Interleaved);
    mesh->Upload();
    return mesh;
}
