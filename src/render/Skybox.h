#pragma once
// The sky: a large cube around the eye whose inside shows the dusk cube map.
// Drawn in every frame with the main program, centred on the camera, exactly
// on the far plane and without writing depth, so everything else the depth
// test lets through lies in front of it, drawn before or after. The caller
// sets "renderSkybox" and the matrices; the cube map goes on unit 10. The draw
// sets the less-or-equal depth test it needs and leaves the test at less, the
// frame's own.
#include "render/CubeMapTexture.h"
#include "render/VertexBuffer.h"

#include <GL/glew.h>
#include <glm/vec3.hpp>

#include <string>
#include <vector>

class PreparedFiles;

class Skybox {
public:
    Skybox() = default;
    ~Skybox(); // deletes the vertex array; the buffer and cube map delete their own
    Skybox(const Skybox&) = delete;
    Skybox& operator=(const Skybox&) = delete;

    static constexpr int kVertexCount = 24;
    static constexpr int kTextureUnit = 10;
    // The cube map's horizon strip, where the ground's haze reads it.
    static constexpr int kHorizonUnit = 11;

    // Loads the six faces (taken from `prepared` when it has them) and builds
    // the cube spanning -halfSize to halfSize.
    void Create(float halfSize, PreparedFiles* prepared = nullptr);
    // The six face images, in the cube map's order (+X, -X, +Y, -Y, +Z, -Z).
    static std::vector<std::string> FaceFiles();
    void Render();

    // Position and inward normal of vertex v (0 to 23) of a cube of half-size s:
    // six triangle strips of four, one per face.
    static glm::vec3 VertexPosition(int v, float s);
    static glm::vec3 FaceNormal(int face);

    GLuint vao = 0;
    VertexBuffer vbo;
    CubeMapTexture cubeMap;
};
