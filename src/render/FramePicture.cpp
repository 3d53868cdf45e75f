/*
 * Copies the frame out of GL into memory and turns such a copy into PNG bytes. ReadBack needs a
 * current context; EncodePng works from the stored pixels alone. Failure shows as an empty picture
 * or an empty string.
 */
#include "render/FramePicture.h"

#include <FreeImage.h>
#include <GL/glew.h>

#include <memory>

FramePicture FramePicture::ReadBack(int width, int height)
{
    FramePicture picture;
    if (width <= 0 || height <= 0)
        return picture;
    picture.width = width;
    picture.height = height;
    picture.bgra.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    GLint alignment = 4;
    glGetIntegerv(GL_PACK_ALIGNMENT, &alignment);
    // With 4-byte pixels an alignment of 4 adds no padding, so the rows fill the buffer exactly.
    // An alignment of 8 would stretch a row of 5 pixels from 20 to 24 bytes and write past the
    // end.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, picture.bgra.data());
    glPixelStorei(GL_PACK_ALIGNMENT, alignment);
    return picture;
}

std::string FramePicture::EncodePng() const
{
    if (width <= 0 || height <= 0 || bgra.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        return {};
    // FreeImage keeps pixels as BGR(A) on this byte order and rows bottom first,
    // as read back. The alpha of the frame means nothing to a viewer: dropped.
    const std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)> withAlpha(
        FreeImage_ConvertFromRawBits(const_cast<BYTE*>(bgra.data()), width, height, width * 4, 32, FI_RGBA_RED_MASK,
                                     FI_RGBA_GREEN_MASK, FI_RGBA_BLUE_MASK, FALSE),
        &FreeImage_Unload);
    if (!withAlpha)
        return {};
    const std::unique_ptr<FIBITMAP, decltype(&FreeImage_Unload)> opaque(FreeImage_ConvertTo24Bits(withAlpha.get()),
                                                                        &FreeImage_Unload);
    const std::unique_ptr<FIMEMORY, decltype(&FreeImage_CloseMemory)> memory(FreeImage_OpenMemory(),
                                                                             &FreeImage_CloseMemory);
    if (!opaque || !memory || !FreeImage_SaveToMemory(FIF_PNG, opaque.get(), memory.get(), PNG_DEFAULT))
        return {};
    BYTE* data = nullptr;
    DWORD size = 0;
    if (!FreeImage_AcquireMemory(memory.get(), &data, &size))
        return {};
    // The acquired bytes belong to the memory stream, which closes on return, so they are copied
    // out. The explicit size keeps the zero bytes a PNG contains.
    return std::string(reinterpret_cast<const char*>(data), size);
}
