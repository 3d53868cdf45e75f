#pragma once
// The six-sided texture of the sky box, with its sampler (linear, trilinear
// mipmaps, clamped). A face that fails to load, or differs in size or depth from
// the first face that loaded, is reported and left black.
//
// Beside it, the horizon strip: the two middle rows of the four side faces laid
// end to end (+X, +Z, -X, -Z, each turned so that the strip runs round the
// horizon the way resources/shaders/horizon.glsl reads it), 4 x size by 2
// texels, linear, repeating along its length. Read half-way between its rows,
// it gives what the cube map gives at height 0 at its finest level, for far
// less: the ground's haze reads it in every fragment.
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
    // Binds the horizon strip (a 2D texture with its own filtering) to `unit`.
    void BindHorizon(int unit) const;

    GLuint texture = 0;
    GLuint horizon = 0;
    GLuint sampler = 0;

private:
    struct Face;
    void CreateHorizon(const Face* faces, int size);

    bool faceReported = false; // the last LoadFaceData failure already showed a box
};
