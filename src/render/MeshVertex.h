#pragma once
// The vertex record of all generated geometry: 32 bytes, read by vertex shaders
// at attribute locations 0 (position), 1 (texture coordinate) and 2 (normal).
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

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
