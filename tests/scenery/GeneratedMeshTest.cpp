// The generated plane and ring meshes: their vertices, indices and winding.
#include "scenery/PlaneMesh.h"
#include "scenery/TorusMesh.h"

#include "support/GLContext.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

using testsupport::GLTest;

namespace {

// Reads the raw bytes as whole MeshVertex records, so it suits only the interleaved layout. The
// vector is sized from vertexCount but the copy length comes from vertexData, so the two must
// agree or the copy runs past the end.
std::vector<MeshVertex> VerticesOf(const Mesh& mesh)
{
    std::vector<MeshVertex> vertices(static_cast<size_t>(mesh.vertexCount));
    std::memcpy(vertices.data(), mesh.vertexData.data(), mesh.vertexData.size());
    return vertices;
}

// The geometric normal of triangle t (not normalised), counter-clockwise front.
glm::vec3 FaceNormal(const std::vector<MeshVertex>& v, const std::vector<uint32_t>& idx, size_t t)
{
    // Each triangle takes three consecutive indices: t = 1 reads idx[3], idx[4] and idx[5].
    const glm::vec3 a = v[idx[3 * t]].position, b = v[idx[3 * t + 1]].position, c = v[idx[3 * t + 2]].position;
    return glm::cross(b - a, c - a);
}

} // namespace

class GeneratedMesh : public GLTest {};

TEST_F(GeneratedMesh, PlaneHasItsCornersAtHalfTheSizeFacingUp)
{
    // Two sizes show that the corners scale with the argument. Their halves, 1000 and 3.5, are
    // exact in binary, so the corners can be compared with EXPECT_EQ.
    for (const float size : {2000.0f, 7.0f}) {
        const auto mesh = CreatePlaneMesh(size);
        ASSERT_EQ(mesh->vertexCount, 4);
        // VerticesOf relies on this layout.
        EXPECT_EQ(mesh->layout, MeshLayout::Interleaved);
        const std::vector<MeshVertex> v = VerticesOf(*mesh);
        const float h = size / 2;
        const glm::vec3 corners[4] = {{-h, 0, -h}, {-h, 0, h}, {h, 0, -h}, {h, 0, h}};
        const glm::vec2 coords[4] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].position, corners[i]) << i;
            EXPECT_EQ(v[i].texCoord, coords[i]) << i;
            EXPECT_EQ(v[i].normal, glm::vec3(0, 1, 0)) << i;
        }
        // Both triangles share the diagonal from corner 0 to corner 3. For 0, 3, 2 the edges are
        // (2h, 0, 2h) and (2h, 0, 0), whose cross product has y = 4h², hence upward; swapping two
        // indices would flip the sign.
        EXPECT_EQ(mesh->indices, (std::vector<uint32_t>{0, 3, 2, 0, 1, 3}));
        for (size_t t = 0; t < 2; ++t)
            EXPECT_GT(FaceNormal(v, mesh->indices, t).y, 0.0f) << "triangle " << t << " faces up";
    }
}

TEST_F(GeneratedMesh, TorusHasElevenPointsOnThirtyOneRings)
{
    const auto mesh = CreateTorusMesh(4.0f, 6.0f);
    // 31 rings of 11 points make 341 vertices; 30 by 10 quads of two triangles make 1800 indices.
    ASSERT_EQ(mesh->vertexCount, 341);
    ASSERT_EQ(mesh->indices.size(), 1800u);
    EXPECT_EQ(*std::max_element(mesh->indices.begin(), mesh->indices.end()), 340u);
    const std::vector<MeshVertex> v = VerticesOf(*mesh);

    EXPECT_EQ(v[0].position, glm::vec3(6, 0, 0));
    EXPECT_EQ(v[0].normal, glm::vec3(1, 0, 0));
    EXPECT_EQ(v[0].texCoord, glm::vec2(0, 0));
    // Point 5 of 10 is half way round the tube, on the inner radius. Its y is the sine of pi
    // rounded to float, not zero, and the tolerance is tight enough to pin that residue.
    EXPECT_FLOAT_EQ(v[5].position.x, 4.0f);
    EXPECT_NEAR(v[5].position.y, -8.742278e-08f, 1e-12f);
    EXPECT_EQ(v[5].position.z, 0.0f);
    EXPECT_FLOAT_EQ(v[5].normal.x, -1.0f);
    EXPECT_NEAR(v[5].normal.y, 0.0f, 1e-6f);
    EXPECT_EQ(v[10].texCoord, glm::vec2(0, 1)) << "the tube's seam repeats its first point";

    // Ring 30 lies on ring 0 (up to the rounding of the accumulated turn), with u = 1.
    for (int k = 0; k <= 10; ++k) {
        EXPECT_NEAR(glm::distance(v[330 + k].position, v[k].position), 0.0f, 1e-5f) << k;
        EXPECT_EQ(v[330 + k].texCoord, glm::vec2(1.0f, v[k].texCoord.y)) << k;
    }
    // Each ring takes 11 vertices, so ring 15 starts at index 165.
    EXPECT_NEAR(v[11 * 15].position.x, -6.0f, 1e-5f) << "ring 15 is half way round";
    EXPECT_NEAR(v[11 * 15].position.z, 0.0f, 1e-5f);
}

TEST_F(GeneratedMesh, TorusTrianglesFaceOutOfTheTube)
{
    const auto mesh = CreateTorusMesh(4.0f, 6.0f);
    const std::vector<MeshVertex> v = VerticesOf(*mesh);
    for (size_t t = 0; t < mesh->indices.size() / 3; ++t) {
        const glm::vec3 n = FaceNormal(v, mesh->indices, t);
        // The summed vertex normals stand for the outward direction, so a positive dot product
        // ties the winding to the stored normals.
        const glm::vec3 outward = v[mesh->indices[3 * t]].normal + v[mesh->indices[3 * t + 1]].normal +
                                  v[mesh->indices[3 * t + 2]].normal;
        ASSERT_GT(glm::dot(n, outward), 0.0f) << "triangle " << t;
        for (int k = 0; k < 3; ++k)
            ASSERT_NEAR(glm::length(v[mesh->indices[3 * t + k]].normal), 1.0f, 1e-5f);
    }
    // The tube's middle runs at (4 + 6) / 2 from the axis with radius (6 - 4) / 2.
    for (const MeshVertex& vertex : v) {
        const float fromAxis = std::sqrt(vertex.position.x * vertex.position.x + vertex.position.z * vertex.position.z);
        // For vertex 0 at (6, 0, 0) this is hypot(6 - 5, 0) = 1.
        ASSERT_NEAR(std::hypot(fromAxis - 5.0f, vertex.position.y), 1.0f, 1e-5f);
    }
}
