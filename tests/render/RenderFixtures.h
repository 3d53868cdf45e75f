#pragma once
// Small files written by the rendering tests: a private temporary folder, text
// files, images made with FreeImage, and the game's backslash form of a path.
#include "render/ShaderProgram.h"

#include <FreeImage.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace rendertest {

class TempFolder {
public:
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "rainlap-render-XXXXXX").string();
        if (mkdtemp(pattern.data()))
            root = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Native path of a file below the folder (relative name with slashes); its
    // folder is made, so writers can use it at once.
    std::string Native(const std::string& name) const
    {
        std::error_code ignored;
        std::filesystem::create_directories((root / name).parent_path(), ignored);
        return (root / name).string();
    }
    // The same path as the game writes it, with backslashes.
    std::string Game(const std::string& name) const
    {
        std::string path = Native(name);
        std::replace(path.begin(), path.end(), '/', '\\');
        return path;
    }
    void Write(const std::string& name, const std::string& text) const
    {
        const std::filesystem::path path = root / name;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    std::filesystem::path root;
};

// An RGBA colour as the tests name pixels.
struct Rgba {
    uint8_t r, g, b, a;
    bool operator==(const Rgba&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Rgba& c)
{
    return out << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}

// Writes an image of width x height pixels given top row first, at 24 or 32 bits
// (8 bits: the red of each pixel as a grey level), in the format of `format`.
inline bool WriteImage(const std::string& path, int width, int height, int bits, const std::vector<Rgba>& topFirst,
                       FREE_IMAGE_FORMAT format, int flags = 0)
{
    FIBITMAP* image = FreeImage_Allocate(width, height, bits);
    if (!image)
        return false;
    if (bits == 8) {
        RGBQUAD* palette = FreeImage_GetPalette(image);
        for (int i = 0; i < 256; ++i)
            palette[i] = RGBQUAD{BYTE(i), BYTE(i), BYTE(i), 0};
    }
    const int step = bits / 8;
    for (int y = 0; y < height; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, height - 1 - y);
        for (int x = 0; x < width; ++x) {
            const Rgba& c = topFirst[static_cast<size_t>(y) * width + x];
            BYTE* p = row + x * step;
            if (bits == 8) {
                p[0] = c.r;
                continue;
            }
            p[FI_RGBA_RED] = c.r;
            p[FI_RGBA_GREEN] = c.g;
            p[FI_RGBA_BLUE] = c.b;
            if (bits == 32)
                p[FI_RGBA_ALPHA] = c.a;
        }
    }
    const bool ok = FreeImage_Save(format, image, path.c_str(), flags) != 0;
    FreeImage_Unload(image);
    return ok;
}

inline std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Writes two stages into the folder and links them; true when the program linked.
inline bool BuildProgram(const TempFolder& folder, ShaderProgram& program, const std::string& name,
                         const std::string& vertexText, const std::string& fragmentText)
{
    folder.Write(name + ".vert", vertexText);
    folder.Write(name + ".frag", fragmentText);
    return program.Build({folder.Game(name + ".vert"), folder.Game(name + ".frag")});
}

// The game's program from resources/shaders/<stem>.vert and .frag, valid or not.
inline std::unique_ptr<ShaderProgram> BuiltGameProgram(const std::string& stem)
{
    auto program = std::make_unique<ShaderProgram>();
    program->Build(GameProgram(stem));
    return program;
}

// A square of side 2 in the z = 0 plane facing +z, texture coordinates 0 to 1,
// as an OBJ file beside its MTL file (given whole) using material "surface".
inline void WriteSquareObj(const TempFolder& folder, const std::string& objName, const std::string& mtlText)
{
    const std::string base = objName.substr(0, objName.rfind('.'));
    const std::string mtlName = base + ".mtl";
    const std::string mtlFile = mtlName.substr(mtlName.rfind('/') + 1);
    folder.Write(objName, "mtllib " + mtlFile + "\n"
                          "v -1 -1 0\nv 1 -1 0\nv 1 1 0\nv -1 1 0\n"
                          "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
                          "vn 0 0 1\n"
                          "usemtl surface\n"
                          "f 1/1/1 2/2/1 3/3/1\nf 1/1/1 3/3/1 4/4/1\n");
    folder.Write(mtlName, mtlText);
}

} // namespace rendertest
