#include "render/CTexture.h"

#include "render/CurrentContext.h"

#include "render/ImageFile.h"
#include "render/MipmapChain.h"

namespace {

// Uploads with FreeImage's row rule (rows padded to 4 bytes) whatever another
// part of the game left behind, and puts the caller's setting back.
class UnpackAlignment {
public:
    UnpackAlignment()
    {
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &previous);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    ~UnpackAlignment() { glPixelStorei(GL_UNPACK_ALIGNMENT, previous); }

private:
    GLint previous = 4;
};

} // namespace

CTexture::~CTexture()
{
    Release();
}

void CTexture::Release()
{
    if ((texture != 0 || sampler != 0) && HasCurrentGLContext()) {
        glDeleteSamplers(1, &sampler);
        glDeleteTextures(1, &texture);
    }
    texture = 0;
    sampler = 0;
}

bool CTexture::Load(const std::string& fileName, PreparedFiles* prepared)
{
    ImageFile image;
    if (!image.Open(fileName, prepared))
        return false;

    FIBITMAP* pixels = image.bitmap;
    FIBITMAP* converted = nullptr;
    const unsigned depth = FreeImage_GetBPP(pixels);
    GLenum format = GL_BGRA;
    if (depth == 32 && FreeImage_GetImageType(pixels) == FIT_BITMAP) {
        format = GL_BGRA;
    } else if (depth == 24 && FreeImage_GetImageType(pixels) == FIT_BITMAP) {
        format = GL_BGR;
    } else if (depth == 8 && FreeImage_GetColorType(pixels) == FIC_MINISBLACK) {
        format = GL_LUMINANCE;
    } else {
        // Palettes, other depths and high-precision images: widen to 32 bits
        // rather than hand GL bytes it would misread.
        converted = FreeImage_ConvertTo32Bits(pixels);
        if (!converted)
            return false;
        pixels = converted;
        format = GL_BGRA;
    }

    CreateFromData(FreeImage_GetBits(pixels), static_cast<int>(FreeImage_GetWidth(pixels)),
                   static_cast<int>(FreeImage_GetHeight(pixels)), static_cast<int>(FreeImage_GetBPP(pixels)),
                   format, true);
    if (converted)
        FreeImage_Unload(converted);
    path = fileName;
    return true;
}

void CTexture::CreateFromData(const void* pixels, int w, int h, int bitsPerPixel, GLenum format,
                              bool generateMipmaps)
{
    Release();
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);

    GLint internalFormat = static_cast<GLint>(format);
    GLenum uploadFormat = format;
    bool grey = false;
    switch (format) {
    case GL_RGB:
    case GL_BGR:
        internalFormat = GL_RGB;
        break;
    case GL_RGBA:
    case GL_BGRA:
        internalFormat = GL_RGBA;
        break;
    case GL_LUMINANCE:
        grey = true;
        [[fallthrough]];
    case GL_RED:
    case GL_DEPTH_COMPONENT:
        // A core context takes one byte per pixel only as a red channel; glyph
        // coverage is read from red, grey images are spread to all three.
        internalFormat = GL_R8;
        uploadFormat = GL_RED;
        break;
    default:
        break;
    }

    {
        UnpackAlignment alignment;
        glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, uploadFormat, GL_UNSIGNED_BYTE, pixels);
    }
    if (grey) {
        const GLint swizzle[4] = {GL_RED, GL_RED, GL_RED, GL_ONE};
        glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    }
    if (generateMipmaps) {
        const int channels = uploadFormat == GL_RED ? 1 : (uploadFormat == GL_RGB || uploadFormat == GL_BGR) ? 3 : 4;
        MipmapChain(static_cast<const uint8_t*>(pixels), w, h, channels)
            .Upload(GL_TEXTURE_2D, internalFormat, uploadFormat);
    }

    glGenSamplers(1, &sampler);

    path.clear();
    mipmaps = generateMipmaps;
    width = w;
    height = h;
    bpp = bitsPerPixel;
}

void CTexture::Bind(int unit) const
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, texture);
    glBindSampler(static_cast<GLuint>(unit), sampler);
}

void CTexture::SetSamplerParameter(GLenum name, GLenum value)
{
    // A texture whose image failed to load has no sampler; setting one on
    // sampler 0 would only raise a GL error.
    if (sampler == 0)
        return;
    glSamplerParameteri(sampler, name, static_cast<GLint>(value));
}
