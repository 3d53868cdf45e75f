#pragma once
// One image decoded by FreeImage, released with the object. Opening follows the
// game's rule: the type comes from the contents, else from the name's extension;
// a file FreeImage cannot read gives the "Cannot load image" box, an unknown type
// or an image without pixels fails quietly. FreeImage's own warnings (a truncated
// JPEG still decodes, to grey) go to standard error naming the file.
#include <FreeImage.h>

#include <string>

class PreparedFiles;

class ImageFile {
public:
    ImageFile() = default;
    ~ImageFile();
    ImageFile(const ImageFile&) = delete;
    ImageFile& operator=(const ImageFile&) = delete;

    // Takes the image from `prepared` when it has it ready.
    bool Open(const std::string& fileName, PreparedFiles* prepared = nullptr);
    void Close();

    // The decoded image or null; `unreadable` when the type is known but
    // FreeImage could not read it (Open's box). Warnings go to standard error.
    static FIBITMAP* Decode(const std::string& fileName, bool& unreadable);
    // The same with no word to anyone: null for anything but an image with
    // pixels that decoded without a warning. Safe on any thread.
    static FIBITMAP* DecodeQuietly(const std::string& fileName);
    static bool HasPixels(FIBITMAP* bitmap);

    FIBITMAP* bitmap = nullptr;
    bool reported = false; // a box was shown for the last failed Open
};
