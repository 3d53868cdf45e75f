#pragma once
// An indexed triangle mesh in GPU memory: one vertex array, one vertex buffer and
// one index buffer, uploaded once and drawn often. Every draw sets the attribute
// pointers again, so a mesh does not rely on what its vertex array recorded.
#include "render/MeshVertex.h"

#include <GL/glew.h>

#include <cstdint>
#include <vector>

class Mesh {
public:
    Mesh(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indices, MeshLayout layout);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    void Upload();
    void Draw();
    // The triangles of `count` indices from index `firstIndex` on.
    void DrawRange(GLsizei firstIndex, GLsizei count);
    void DrawInstanced(int32_t instanceCount);

    // Points attributes 0 to 2 at the buffer bound to GL_ARRAY_BUFFER, holding
    // `vertexCount` records in `layout`, and enables them; DisableAttributes
    // turns them off again. For every owner of MeshVertex records.
    static void PointAttributes(MeshLayout layout, size_t vertexCount);
    static void DisableAttributes();

    GLsizei IndexCount() const { return static_cast<GLsizei>(indices.size()); }

    // Vertex `vertex`'s position as uploaded; the origin for one the mesh lacks.
    glm::vec3 PositionOf(uint32_t vertex) const;
    // How far the farthest vertex lies from the mesh's origin; 0 without vertices.
    float Reach() const;

    std::vector<uint8_t> vertexData; // vertexCount x 32 bytes in the mesh's layout
    int32_t vertexCount = 0;
    MeshLayout layout = MeshLayout::Interleaved;
    std::vector<uint32_t> indices;
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
};
