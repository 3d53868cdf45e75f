// Welding an imported model's vertices: every triangle keeps exactly the
// corners it had, bit for bit, while repeated records are stored once.
#include "render/VertexWeld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

MeshVertex Record(float x, float y, glm::vec2 uv = {0.0f, 0.0f}, glm::vec3 normal = {0.0f, 0.0f, 1.0f})
{
    MeshVertex v;
    v.position = {x, y, 0.0f};
    v.texCoord = uv;
    v.normal = normal;
    return v;
}

// Spells out the triangles as one vertex for each index, which is what drawing them would use. An
// index past the end makes at() throw instead of reading stray memory.
std::vector<MeshVertex> Corners(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices)
{
    std::vector<MeshVertex> corners;
    for (uint32_t index : indices)
        corners.push_back(vertices.at(index));
    return corners;
}

// Compares bytes because == on floats calls 0.0 and -0.0 equal, and the weld must keep them apart.
// Empty vectors are settled first, as their data may be null.
bool SameBits(const std::vector<MeshVertex>& a, const std::vector<MeshVertex>& b)
{
    return a.size() == b.size() &&
           (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(MeshVertex)) == 0);
}

struct WeldCase {
    const char* what;
    std::vector<MeshVertex> vertices; // a corner each, as the importer hands them over
    std::vector<uint32_t> indices;
    size_t kept;
    std::vector<uint32_t> welded;
};

TEST(VertexWeld, KeepsEveryCornerAndStoresEachRecordOnce)
{
    // In the quad, records 3 and 4 repeat 2 and 1, and the last is new and becomes number 3, which
    // gives 0, 1, 2, 2, 1, 3. In the third case index 3 is named first, so that record moves to
    // place 0.
    const std::vector<WeldCase> cases = {
        {"a quad's two triangles share an edge",
         {Record(0, 0), Record(1, 0), Record(0, 1), Record(0, 1), Record(1, 0), Record(1, 1)},
         {0, 1, 2, 3, 4, 5},
         4,
         {0, 1, 2, 2, 1, 3}},
        {"the same position with another normal, texture coordinate or sign of zero stays apart",
         {Record(0, 0), Record(0, 0, {0, 0}, {0, 1, 0}), Record(0, 0, {0.5f, 0}), Record(-0.0f, 0), Record(0, 0)},
         {0, 1, 2, 3, 4, 0},
         4,
         {0, 1, 2, 3, 0, 0}},
        {"records no triangle names are dropped, the rest kept in the order first named",
         {Record(5, 5), Record(0, 0), Record(1, 0), Record(0, 1)},
         {3, 1, 2},
         3,
         {0, 1, 2}},
        {"nothing to draw", {Record(0, 0)}, {}, 0, {}},
    };
    for (const WeldCase& c : cases) {
        std::vector<MeshVertex> vertices = c.vertices;
        std::vector<uint32_t> indices = c.indices;
        // Taken before the weld, which rewrites both vectors in place; the numbering may change,
        // but the corners it leads to may not.
        const std::vector<MeshVertex> before = Corners(vertices, indices);
        WeldIdenticalVertices(vertices, indices);
        EXPECT_EQ(vertices.size(), c.kept) << c.what;
        EXPECT_EQ(indices, c.welded) << c.what;
        EXPECT_TRUE(SameBits(Corners(vertices, indices), before)) << c.what;
    }
}

} // namespace
