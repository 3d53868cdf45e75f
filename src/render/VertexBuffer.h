#pragma once
// Vertex bytes collected on the CPU and uploaded in one go into the buffer that
// is bound as GL_ARRAY_BUFFER. The buffer object is deleted with this object.
#include <GL/glew.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class VertexBuffer {
public:
    VertexBuffer() = default;
    ~VertexBuffer();
    VertexBuffer(const VertexBuffer&) = delete;
    VertexBuffer& operator=(const VertexBuffer&) = delete;

    void Create();
    void Bind() const;
    void AddData(const void* data, size_t byteCount);
    void Upload(GLenum usage);
    // Deletes the buffer object, if any; Create makes one again.
    void Release();

    GLuint buffer = 0;
    std::vector<uint8_t> staging;
    bool uploaded = false;
};
