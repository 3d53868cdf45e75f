/*
 * Builds a cube map from six image files and, from the same decoded pixels, a 2D strip of its
 * horizon. Create decodes the files through LoadFaceData, lets the first that loads fix size and
 * depth, uploads every side, then hands the faces to CreateHorizon while their pixels still exist.
 * A bad face costs a message box and a black side, not the whole texture. Create needs a current
 * GL context and comes before either bind.
 */
#include "render/CubeMapTexture.h"

#include "platform/MessageBox.h"
#include "render/CurrentContext.h"
#include "render/ImageFile.h"
#include "render/MipmapChain.h"

#include <cstdio>

// One decoded side, alive only while Create runs. The decode sets usable and the fit check may
// clear it again; the upload and the strip read data only while it is true.
struct CubeMapTexture::Face {
    std::vector<unsigned char> data;
    int width = 0, height = 0, bpp = 0;
    bool usable = false;
};

namespace {

void ReportFace(const char* format, const std::string& fileName)
{
    char message[1024];
    std::snprintf(message, sizeof message, format, fileName.c_str());
    platform::ShowMessageBox("Error", message, platform::MessageIcon::Error);
}

} // namespace

bool CubeMapTexture::LoadFaceData(const std::string& fileName, std::vector<unsigned char>& data, int& width,
                                  int& height, int& bpp, PreparedFiles* prepared)
{
    ImageFile image;
    const bool opened = image.Open(fileName, prepared);
    // Taken on success and failure alike, so that Create, which looks right after each call, never
    // sees the flag of an earlier face.
    faceReported = image.reported;
    if (!opened)
        return false;
    width = static_cast<int>(FreeImage_GetWidth(image.bitmap));
    height = static_cast<int>(FreeImage_GetHeight(image.bitmap));
    bpp = static_cast<int>(FreeImage_GetBPP(image.bitmap));
    // Whole padded rows, so that an upload with GL's row alignment of 4 stays
    // within the copy.
    const unsigned char* bits = FreeImage_GetBits(image.bitmap);
    // The pitch counts the padding: a 24-bit row 5 pixels wide holds 15 bytes of colour but takes
    // 16.
    data.assign(bits, bits + static_cast<size_t>(FreeImage_GetPitch(image.bitmap)) * height);
    return true;
}

void CubeMapTexture::Create(const std::string& posX, const std::string& negX, const std::string& posY,
                            const std::string& negY, const std::string& posZ, const std::string& negZ,
                            PreparedFiles* prepared)
{
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);

    // The order matches GL's side targets, which follow one another from +X: index 3 is -Y in
    // both.
    const std::string* names[6] = {&posX, &negX, &posY, &negY, &posZ, &negZ};
    Face faces[6];
    const Face* reference = nullptr;
    for (int i = 0; i < 6; ++i) {
        Face& face = faces[i];
        face.usable = LoadFaceData(*names[i], face.data, face.width, face.height, face.bpp, prepared);
        if (!face.usable && !faceReported)
            ReportFace("Cannot load image\n%s\n", *names[i]);
        if (face.usable && !reference)
            reference = &face;
    }

    // Every face of a cube map has one square size. The first face that loaded
    // sets it; a face that differs is left black rather than read past its end.
    const int size = reference ? reference->width : 1;
    const int depth = reference ? reference->bpp : 24;
    for (int i = 0; i < 6; ++i) {
        Face& face = faces[i];
        if (!face.usable)
            continue;
        // Only 24 and 32 bits pass, as the upload below names a pixel format for just those two.
        // The reference face takes the same test, so a non-square one is rejected too.
        const bool fits = face.width == size && face.height == size && face.bpp == depth && (depth == 24 || depth == 32);
        if (!fits) {
            ReportFace("Cube map face differs in size or depth from the others\n%s\n", *names[i]);
            face.usable = false;
        }
    }

    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Four bytes a pixel, to be read as GL_RGBA. When no face loaded, size is 1 and this is a
    // single pixel.
    const std::vector<unsigned char> black(static_cast<size_t>(size) * size * 4, 0);
    for (int i = 0; i < 6; ++i) {
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i);
        const bool usable = faces[i].usable;
        const GLenum format = !usable ? GL_RGBA : depth == 32 ? GL_BGRA : GL_BGR;
        const unsigned char* pixels = usable ? faces[i].data.data() : black.data();
        // Black sides get the same size and internal format as the rest, since a cube map with a
        // side missing or different is incomplete.
        glTexImage2D(target, 0, GL_RGB, size, size, 0, format, GL_UNSIGNED_BYTE, pixels);
        MipmapChain(pixels, size, size, format == GL_BGR ? 3 : 4).Upload(target, GL_RGB, format);
    }
    CreateHorizon(faces, size);
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);

    glGenSamplers(1, &sampler);
    glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(sampler, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
}

// Copies two rows of each usable side face into one RGBA strip. A size of 256 takes rows 127 and
// 128; a size of 5 takes row 2 twice.
void CubeMapTexture::CreateHorizon(const Face* faces, int size)
{
    // The side faces in the order the horizon runs round (+X, +Z, -X, -Z).
    constexpr int kSides[4] = {0, 4, 1, 5};
    // A face's middle two rows, which a cube map blends half and half at
    // height 0 (one row, twice, when the size is odd). Rows are as uploaded,
    // bottom first, so which of the two comes first makes no difference.
    const int rows[2] = {(size - 1) / 2, size / 2};
    const int width = 4 * size;
    std::vector<unsigned char> strip(static_cast<size_t>(width) * 2 * 4, 0);
    for (int side = 0; side < 4; ++side) {
        const Face& face = faces[kSides[side]];
        if (!face.usable)
            continue; // black, as the cube map's face
        const int bytes = face.bpp / 8;
        // For a 24-bit face of size 5 this is 80 / 5 = 16; counting 5 * 3 = 15 would slip a byte
        // further with each row.
        const size_t pitch = face.data.size() / static_cast<size_t>(size); // whole padded rows
        for (int r = 0; r < 2; ++r) {
            for (int k = 0; k < size; ++k) {
                // The strip runs against the face's own s.
                const unsigned char* texel = &face.data[rows[r] * pitch + static_cast<size_t>(size - 1 - k) * bytes];
                unsigned char* out = &strip[(static_cast<size_t>(r) * width + side * size + k) * 4];
                // The faces hold blue first, while the strip is uploaded as GL_RGBA, so red and
                // blue change places.
                out[0] = texel[2];
                out[1] = texel[1];
                out[2] = texel[0];
                out[3] = 255;
            }
        }
    }
    // The caller's 2D texture on the active unit is remembered here and bound again at the end.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGenTextures(1, &horizon);
    glBindTexture(GL_TEXTURE_2D, horizon);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, width, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Repeating lets the last -Z texel blend into the first +X texel, which closes the ring.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

void CubeMapTexture::BindHorizon(int unit) const
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_2D, horizon);
    // A sampler object overrides a texture's own parameters, so one left on this unit by Bind
    // would replace the strip's filtering and wrapping; 0 takes it off.
    glBindSampler(static_cast<GLuint>(unit), 0);
}

void CubeMapTexture::Bind(int unit) const
{
    glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
    glBindTexture(GL_TEXTURE_CUBE_MAP, texture);
    glBindSampler(static_cast<GLuint>(unit), sampler);
}

CubeMapTexture::~CubeMapTexture()
{
    if ((texture != 0 || sampler != 0 || horizon != 0) && HasCurrentGLContext()) {
        glDeleteSamplers(1, &sampler);
        glDeleteTextures(1, &texture);
        glDeleteTextures(1, &horizon);
    }
}
