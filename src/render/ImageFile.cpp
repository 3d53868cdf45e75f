/*
 * Decodes images through FreeImage, either loudly for Open or quietly for work done ahead. Both
 * ways run through Decode; two per-thread pointers tell the message callback which file is being
 * read and whether to print a warning or just note it. Open first takes a prepared image if there
 * is one, and decodes the file itself otherwise.
 */
#include "render/ImageFile.h"

#include "platform/MessageBox.h"
#include "platform/NativePath.h"
#include "render/PreparedFiles.h"

#include <cstdio>

namespace {

// Per thread: images are decoded ahead on a worker while the main thread may decode too.
thread_local const std::string* decoding = nullptr; // the file being decoded, for warnings
thread_local bool* warned = nullptr;                 // set while decoding quietly

void ReportFreeImageMessage(FREE_IMAGE_FORMAT format, const char* message)
{
    // A quiet decode only notes that something was said; DecodeQuietly then throws the image away.
    if (warned) {
        *warned = true;
        return;
    }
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

FIBITMAP* ImageFile::Decode(const std::string& fileName, bool& unreadable)
{
    // A static's initialiser runs once even when several threads arrive together, so the callback
    // is installed a single time before the first decode.
    static const bool callbackInstalled = (FreeImage_SetOutputMessage(ReportFreeImageMessage), true);
    (void)callbackInstalled;

    unreadable = false;
    const std::string native = platform::NativePath(fileName);
    // Points at the caller's string, so it is cleared again before returning.
    decoding = &fileName;
    FREE_IMAGE_FORMAT format = FreeImage_GetFileType(native.c_str(), 0);
    if (format == FIF_UNKNOWN)
        format = FreeImage_GetFIFFromFilename(native.c_str());
    FIBITMAP* bitmap = nullptr;
    if (format != FIF_UNKNOWN && FreeImage_FIFSupportsReading(format))
        bitmap = FreeImage_Load(format, native.c_str(), 0);
    decoding = nullptr;
    // An unknown type is not unreadable: it gives null with the flag false, which Open turns into
    // a quiet failure.
    unreadable = format != FIF_UNKNOWN && !bitmap;
    return bitmap;
}

bool ImageFile::HasPixels(FIBITMAP* bitmap)
{
    return FreeImage_GetBits(bitmap) && FreeImage_GetWidth(bitmap) != 0 && FreeImage_GetHeight(bitmap) != 0;
}

FIBITMAP* ImageFile::DecodeQuietly(const std::string& fileName)
{
    bool warning = false;
    bool unreadable = false;
    warned = &warning;
    FIBITMAP* bitmap = Decode(fileName, unreadable);
    // Cleared before the local flag it points at goes out of scope.
    warned = nullptr;
    if (bitmap && (warning || !HasPixels(bitmap))) {
        FreeImage_Unload(bitmap);
        bitmap = nullptr;
    }
    return bitmap;
}

bool ImageFile::Open(const std::string& fileName, PreparedFiles* prepared)
{
    // Frees the image of an earlier Open, which the assignment below would otherwise leak.
    Close();
    reported = false;
    bitmap = prepared ? prepared->TakeImage(fileName) : nullptr;
    if (bitmap)
        return true;

    bool unreadable = false;
    bitmap = Decode(fileName, unreadable);
    if (unreadable) {
        char message[1024];
        std::snprintf(message, sizeof message, "Cannot load image\n%s\n", fileName.c_str());
        platform::ShowMessageBox("Error", message, platform::MessageIcon::Error);
        reported = true;
        return false;
    }
    if (!bitmap || !HasPixels(bitmap)) {
        Close();
        return false;
    }
    return true;
}
