/*
 * Holds an indexed triangle mesh as bytes in CPU memory and copies it into GL buffers for drawing.
 * The constructor arranges the records in the chosen layout and creates the GL names, so it needs
 * a current context. It leaves both buffers empty, so Upload has to run before the first draw.
 * PositionOf and Reach read the CPU bytes and need no GL.
 */
#include "render/Mesh.h"

#include "render/CurrentContext.h"
#include "render/GLStateCache.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cstring>

Mesh::Mesh(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indexList, MeshLayout meshLayout)
    : vertexCount(static_cast<int32_t>(vertices.size())), layout(meshLayout), indices(indexList)
{
    const size_t n = vertices.size();
    vertexData.resize(n * sizeof(MeshVertex));
    if (layout == MeshLayout::Interleaved) {
        // data() of an empty vector may be null, and memcpy must not be given null even for zero
        // bytes.
        if (n != 0)
            std::memcpy(vertexData.data(), vertices.data(), vertexData.size());
    } else {
        // For 4 vertices the positions take bytes 0 to 47, the texture coordinates 48 to 79 and
        // the normals 80 to 127.
        const MeshVertexOffsets at(layout, n);
        uint8_t* bytes = vertexData.data();
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(bytes + at.PositionOf(i), &vertices[i].position, sizeof(glm::vec3));
            std::memcpy(bytes + at.texCoord + i * sizeof(glm::vec2), &vertices[i].texCoord, sizeof(glm::vec2));
            std::memcpy(bytes + at.normal + i * sizeof(glm::vec3), &vertices[i].normal, sizeof(glm::vec3));
        }
    }

    glGenVertexArrays(1, &vao);
    CurrentGLState().BindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
}

Mesh::~Mesh()
{
    if (!HasCurrentGLContext())
        return;
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    // GL may hand a deleted name out again, so the state cache is told before the vertex array
    // goes.
    CurrentGLState().Deleting(vao, false);
    glDeleteVertexArrays(1, &vao);
}

void Mesh::PointAttributes(MeshLayout layout, size_t vertexCount)
{
    // In the Separate layout the offsets grow with vertexCount, so it must be the count the buffer
    // was filled with; Interleaved ignores it.
    const MeshVertexOffsets at(layout, vertexCount);
    const auto stride = static_cast<GLsizei>(at.stride);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at.position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at.texCoord));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(at.normal));
}

void Mesh::DisableAttributes()
{
    glDisableVertexAttribArray(0);
    glDisableVertexAttribArray(1);
    glDisableVertexAttribArray(2);
}

void Mesh::Upload()
{
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexData.size()), vertexData.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    PointAttributes(layout, static_cast<size_t>(vertexCount));
    DisableAttributes();
}

void Mesh::Draw()
{
    DrawRange(0, IndexCount());
}

void Mesh::DrawRange(GLsizei firstIndex, GLsizei count)
{
    CurrentGLState().BindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    PointAttributes(layout, static_cast<size_t>(vertexCount));
    // The index buffer binding is stored in the bound vertex array, so it has to follow
    // BindVertexArray.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    // GL takes the start in bytes: firstIndex 6 becomes offset 24. The range is not checked
    // against the index list here.
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
    DisableAttributes();
}

void Mesh::DrawInstanced(int32_t instanceCount)
{
    CurrentGLState().BindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    PointAttributes(layout, static_cast<size_t>(vertexCount));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glDrawElementsInstanced(GL_TRIANGLES, IndexCount(), GL_UNSIGNED_INT, nullptr, instanceCount);
    DisableAttributes();
}

glm::vec3 Mesh::PositionOf(uint32_t vertex) const
{
    glm::vec3 p(0.0f);
    if (static_cast<int32_t>(vertex) >= vertexCount)
        return p;
    // Vertex 2 lies at byte 64 when interleaved and at byte 24 when separate.
    const size_t offset = MeshVertexOffsets(layout, static_cast<size_t>(vertexCount)).PositionOf(vertex);
    if (offset + sizeof p <= vertexData.size())
        std::memcpy(&p, &vertexData[offset], sizeof p);
    return p;
}

// Scans every vertex on each call and stores nothing, so a caller that needs the value often
// should keep it.
float Mesh::Reach() const
{
    float reach = 0.0f;
    for (int32_t v = 0; v < vertexCount; ++v)
        reach = std::max(reach, glm::length(PositionOf(static_cast<uint32_t>(v))));
    return reach;
}
