#include "render/Mesh.h"

#include "render/CurrentContext.h"

#include <cstring>

Mesh::Mesh(const std::vector<MeshVertex>& vertices, const std::vector<uint32_t>& indexList, MeshLayout meshLayout)
    : vertexCount(static_cast<int32_t>(vertices.size())), layout(meshLayout), indices(indexList)
{
    const size_t n = vertices.size();
    vertexData.resize(n * sizeof(MeshVertex));
    if (layout == MeshLayout::Interleaved) {
        if (n != 0)
            std::memcpy(vertexData.data(), vertices.data(), vertexData.size());
    } else {
        float* floats = reinterpret_cast<float*>(vertexData.data());
        for (size_t i = 0; i < n; ++i) {
            std::memcpy(floats + 3 * i, &vertices[i].position, 12);
            std::memcpy(floats + 3 * n + 2 * i, &vertices[i].texCoord, 8);
            std::memcpy(floats + 5 * n + 3 * i, &vertices[i].normal, 12);
        }
    }

    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    glGenBuffers(1, &vbo);
    glGenBuffers(1, &ibo);
}

Mesh::~Mesh()
{
    if (!HasCurrentGLContext())
        return;
    glDeleteBuffers(1, &vbo);
    glDeleteBuffers(1, &ibo);
    glDeleteVertexArrays(1, &vao);
}

void Mesh::SetUpAttributes() const
{
    const bool interleaved = layout == MeshLayout::Interleaved;
    const size_t n = static_cast<size_t>(vertexCount);
    const GLsizei stride = interleaved ? 32 : 0;
    const size_t texCoordOffset = interleaved ? 12 : n * 12;
    const size_t normalOffset = interleaved ? 20 : n * 20;

    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(texCoordOffset));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(normalOffset));
}

static void DisableAttributes()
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
    SetUpAttributes();
    DisableAttributes();
}

void Mesh::Draw()
{
    DrawRange(0, IndexCount());
}

void Mesh::DrawRange(GLsizei firstIndex, GLsizei count)
{
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    SetUpAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
    DisableAttributes();
}

void Mesh::DrawInstanced(int32_t instanceCount)
{
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    SetUpAttributes();
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo);
    glDrawElementsInstanced(GL_TRIANGLES, IndexCount(), GL_UNSIGNED_INT, nullptr, instanceCount);
    DisableAttributes();
}
