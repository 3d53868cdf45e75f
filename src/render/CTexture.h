#pragma once
// A 2D texture with its own sampler object, loaded from an image file through
// FreeImage or made from pixels in memory. Pixel rows are taken as FreeImage
// holds them: bottom row first, each row padded to a multiple of 4 bytes.
// The texture and sampler are this object's own and are deleted with it.
#include <GL/glew.h>

#include <string>

class PreparedFiles;

class CTexture {
public:
    CTexture() = default;
    ~CTexture();
    CTexture(const CTexture&) = delete;
    CTexture& operator=(const CTexture&) = delete;

    // Decodes the file (or takes it from `prepared`) and uploads it with
    // mipmaps; true on success.
    bool Load(const std::string& fileName, PreparedFiles* prepared = nullptr);
    // format: GL_BGR/GL_RGB (24 bits), GL_BGRA/GL_RGBA (32 bits), or for 8-bit
    // one-channel data GL_RED, GL_DEPTH_COMPONENT (value in red) or GL_LUMINANCE (grey).
    void CreateFromData(const void* pixels, int width, int height, int bpp, GLenum format, bool generateMipmaps);
    void Bind(int unit = 0) const;
    void SetSamplerParameter(GLenum name, GLenum value);
    // Deletes the texture and sampler, if any; the object can be made again.
    void Release();

    int width = 0;
    int height = 0;
    int bpp = 0;
    GLuint texture = 0;
    GLuint sampler = 0;
    bool mipmaps = false;
    std::string path;
};
