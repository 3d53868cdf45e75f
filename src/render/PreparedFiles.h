#pragma once
// Files made ready before anyone asks for them (LoadAhead does it on a worker
// thread). A reader handed one asks it first and reads the file itself when
// it answers null, so a file reads the same with or without it.
#include <FreeImage.h>

#include <memory>
#include <string>

namespace Assimp {
class Importer;
}

class PreparedFiles {
public:
    virtual ~PreparedFiles() = default;
    // The decoded image, now the caller's, or null when the caller must read it itself.
    virtual FIBITMAP* TakeImage(const std::string& fileName) = 0;
    // The importer holding the read model (with its scene), or null as above.
    virtual std::unique_ptr<Assimp::Importer> TakeModel(const std::string& fileName) = 0;
};
