/*
 * Bytes gathered by AddData wait in `staging` until Upload sends them to whichever buffer is
 * bound, so Create and Bind have to come before it.
 */
#include "render/VertexBuffer.h"

#include "render/CurrentContext.h"

VertexBuffer::~VertexBuffer()
{
    if (buffer != 0 && HasCurrentGLContext())
        glDeleteBuffers(1, &buffer);
}

void VertexBuffer::Create()
{
    if (buffer != 0)
        glDeleteBuffers(1, &buffer);
    glGenBuffers(1, &buffer);
}

void VertexBuffer::Bind() const
{
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
}

void VertexBuffer::AddData(const void* data, size_t byteCount)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    staging.insert(staging.end(), bytes, bytes + byteCount);
}

void VertexBuffer::Upload(GLenum usage)
{
    // This replaces the buffer's whole store, so nothing from an earlier upload remains beside the
    // new bytes.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(staging.size()), staging.data(), usage);
    uploaded = true;
    staging.clear();
}

void VertexBuffer::Release()
{
    if (buffer != 0)
        glDeleteBuffers(1, &buffer);
    buffer = 0;
    uploaded = false;
    staging.clear();
}
