#pragma once
// The vertex record of all generated and imported geometry: 32 bytes, read by
// vertex shaders at attribute locations 0 (position), 1 (texture coordinate)
// and 2 (normal), and the two ways a buffer may hold such records. Everything
// that points GL at vertices or reads positions back goes through
// MeshVertexOffsets, so the layout is written here only (Mesh::PointAttributes
// is its GL side).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec2 texCoord{0.0f};
    glm::vec3 normal{0.0f};
};
static_assert(sizeof(MeshVertex) == 32, "MeshVertex must stay 32 bytes");

// How a mesh arranges its vertices in the vertex buffer.
enum class MeshLayout : int32_t {
    Interleaved = 0, // whole records one after the other
    Separate = 1     // all positions, then all texture coordinates, then all normals
};

// Where the attributes of a buffer of `vertexCount` records in `layout` lie, in
// bytes from the buffer's start, and the bytes from one vertex to the next of
// each attribute (0: tightly packed).
struct MeshVertexOffsets {
    size_t position = 0, texCoord = 0, normal = 0;
    size_t stride = 0;

    constexpr MeshVertexOffsets(MeshLayout layout, size_t vertexCount)
    {
        if (layout == MeshLayout::Interleaved) {
            texCoord = offsetof(MeshVertex, texCoord);
            normal = offsetof(MeshVertex, normal);
            stride = sizeof(MeshVertex);
        } else {
            texCoord = vertexCount * sizeof(glm::vec3);
            normal = vertexCount * (sizeof(glm::vec3) + sizeof(glm::vec2));
        }
    }

    // Where vertex `vertex`'s position lies.
    constexpr size_t PositionOf(size_t vertex) const
    {
        return position + vertex * (stride != 0 ? stride : sizeof(glm::vec3));
    }
};
