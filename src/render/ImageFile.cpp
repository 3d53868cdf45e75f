#include "render/ImageFile.h"

#include "platform/MessageBox.h"
#include "platform/NativePath.h"

#include <cstdio>

namespace {

const std::string* decoding = nullptr; // the file being decoded, for warnings

void ReportFreeImageMessage(FREE_IMAGE_FORMAT format, const char* message)
{
    const char* kind = format == FIF_UNKNOWN ? "image" : FreeImage_GetFormatFromFIF(format);
    std::fprintf(stderr, "FreeImage (%s) %s: %s\n", kind ? kind : "image",
                 decoding ? decoding->c_str() : "", message ? message : "");
}

} // namespace

ImageFile::~ImageFile()
{
    Close();
}

void ImageFile::Close()
{
    if (bitmap)
        FreeImage_Unload(bitmap);
    bitmap = nullptr;
}

bool ImageFile::Open(const std::string& fileName)
{
    static const bool callbackInstalled = (FreeImage_SetOutputMessage(ReportFreeImageMessage), true);
    (void)callbackInstalled;

    Close();
    reported = false;
    const std::string native = platform::NativePath(fileName);
    decoding = &fileName;

    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(native.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(native.c_str());
    if (format == FIF_UNKNOWN) {
        decoding = nullptr;
        return false;
    }

    if (FreeImage_FIFSupportsReading(format))
        bitmap = FreeImage_Load(format, native.c_str(), 0);
    decoding = nullptr;
    if (!bitmap) {
        char message[1024];
        std::snprintf(message, sizeof message, "Cannot load image\n%s\n", fileName.c_str());
        platform::ShowMessageBox("Error", message, platform::MessageIcon::Error);
        reported = true;
        return false;
    }

    if (!FreeImage_GetBits(bitmap) || FreeImage_GetWidth(bitmap) == 0 || FreeImage_GetHeight(bitmap) == 0) {
        Close();
        return false;
    }
    return true;
}
