/*
 * Builds the ring by sweeping: one closed circle of tube points is laid out in the xy plane,
 * copies of it are turned step by step about +y, and each copy is joined to the one before by two
 * triangles per tube stretch. The index loop relies on the order in which the vertices were
 * pushed, ring after ring. The finished mesh is uploaded before it is handed out.
 */
#include "scenery/TorusMesh.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

constexpr int kTubePoints = 10; // distinct points round the tube
constexpr int kRings = 30;      // distinct rings round the axis
constexpr double kTwoPi = 6.283185307179586;

} // namespace

std::shared_ptr<Mesh> CreateTorusMesh(float innerRadius, float outerRadius)
{
    // Radii 1 and 3 give c = 1 and m = 2, so the profile runs from x = 1 to x = 3.
    const float c = (outerRadius - innerRadius) * 0.5f;
    const float m = (innerRadius + outerRadius) * 0.5f;

    std::vector<MeshVertex> profile;
    for (int i = 0; i <= kTubePoints; ++i) {
        const float theta = static_cast<float>(i * kTwoPi / kTubePoints);
        const float cosT = std::cos(theta), sinT = std::sin(theta);
        profile.push_back(MeshVertex{{cosT * c + m, sinT * c, 0.0f},
                                     {0.0f, static_cast<float>(i) / kTubePoints},
                                     {cosT, sinT, 0.0f}});
    }

    std::vector<MeshVertex> vertices = profile;
    // The turn is accumulated ring by ring, so the last ring lands on the first
    // only up to rounding, as the ring's seam always has.
    glm::mat4 turn(1.0f);
    const float step = static_cast<float>(kTwoPi / kRings);
    for (int j = 1; j <= kRings; ++j) {
        turn = glm::rotate(turn, step, glm::vec3(0.0f, 1.0f, 0.0f));
        for (const MeshVertex& p : profile) {
            // The normal can go through with w = 1 because the turn is a pure rotation, with no
            // translation to add.
            vertices.push_back(MeshVertex{glm::vec3(turn * glm::vec4(p.position, 1.0f)),
                                          {static_cast<float>(j) / kRings, p.texCoord.y},
                                          glm::vec3(turn * glm::vec4(p.normal, 1.0f))});
        }
    }

    const uint32_t perRing = kTubePoints + 1;
    std::vector<uint32_t> indices;
    indices.reserve(kRings * kTubePoints * 6);
    for (uint32_t j = 1; j <= kRings; ++j) {
        for (uint32_t k = 0; k < kTubePoints; ++k) {
            // For j = 1 and k = 0 these are 0 and 11, giving triangles 0, 11, 12 and 0, 12, 1.
            const uint32_t previous = perRing * (j - 1) + k, current = perRing * j + k;
            indices.insert(indices.end(), {previous, current, current + 1, previous, current + 1, previous + 1});
        }
    }

    auto mesh = std::make_shared<Mesh>(vertices, indices, MeshLayout::Interleaved);
    mesh->Upload();
    return mesh;
}
