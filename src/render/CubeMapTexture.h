#pragma once
// The six-sided texture of the sky box, with its sampler (linear, trilinear
// mipmaps, clamped). A face that fails to load, or differs in size or depth from
// the first face that loaded, is reported and left black.
#include <GL/glew.h>

#include <string>
#include <vector>

class PreparedFiles;

class CubeMapTexture {
public:
    CubeMapTexture() = default;
    ~CubeMapTexture(); // deletes the texture and sampler
    CubeMapTexture(const CubeMapTexture&) = delete;
    CubeMapTexture& operator=(const CubeMapTexture&) = delete;

    // Files in the order +X, -X, +Y, -Y, +Z, -Z; each taken from `prepared` when it has it.
    void Create(const std::string& posX, const std::string& negX, const std::string& posY,
                const std::string& negY, const std::string& posZ, const std::string& negZ,
                PreparedFiles* prepared = nullptr);
    // Decodes one face: its padded rows (bottom first), size and bits per pixel.
    bool LoadFaceData(const std::string& fileName, std::vector<unsigned char>& data, int& width, int& height,
                      int& bpp, PreparedFiles* prepared = nullptr);
    void Bind(int unit) const;

    GLuint texture = 0;
    GLuint sampler = 0;

private:
    bool faceReported = false; // the last LoadFaceData failure already showed a box
};
