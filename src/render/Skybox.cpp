#include "render/Skybox.h"

#include "render/CurrentContext.h"
#include "render/GLStateCache.h"
#include "render/Mesh.h"

#include <glm/vec2.hpp>

namespace {

// Corners of each face in strip order, as signs of (x, y, z).
const glm::vec3 kCorners[Skybox::kVertexCount] = {
    {1, 1, 1},   {1, -1, 1},   {-1, 1, 1},  {-1, -1, 1},   // z = +s
    {-1, 1, -1}, {-1, -1, -1}, {1, 1, -1},  {1, -1, -1},   // z = -s
    {-1, 1, 1},  {-1, -1, 1},  {-1, 1, -1}, {-1, -1, -1},  // x = -s
    {1, 1, -1},  {1, -1, -1},  {1, 1, 1},   {1, -1, 1},    // x = +s
    {-1, 1, -1}, {1, 1, -1},   {-1, 1, 1},  {1, 1, 1},     // y = +s
    {1, -1, -1}, {-1, -1, -1}, {1, -1, 1},  {-1, -1, 1},   // y = -s
};

const glm::vec3 kNormals[6] = {{0, 0, -1}, {0, 0, 1}, {1, 0, 0}, {-1, 0, 0}, {0, -1, 0}, {0, 1, 0}};

const glm::vec2 kStripCoords[4] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};

const char* const kFaceFolder = "resources\\skyboxes\\duskmoor1\\flipped\\";

} // namespace

glm::vec3 Skybox::VertexPosition(int v, float s)
{
    return kCorners[v] * s;
}

glm::vec3 Skybox::FaceNormal(int face)
{
    return kNormals[face];
}

Skybox::~Skybox()
{
    if (vao != 0 && HasCurrentGLContext()) {
        CurrentGLState().Deleting(vao, false);
        glDeleteVertexArrays(1, &vao);
    }
}

std::vector<std::string> Skybox::FaceFiles()
{
    std::vector<std::string> files;
    for (const char* face : {"rt", "lf", "up", "dn", "bk", "ft"})
        files.push_back(std::string(kFaceFolder) + "duskmoor1_" + face + ".jpg");
    return files;
}

void Skybox::Create(float halfSize, PreparedFiles* prepared)
{
    const std::vector<std::string> faces = FaceFiles();
    cubeMap.Create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5], prepared);

    if (vao != 0) {
        CurrentGLState().Deleting(vao, false);
        glDeleteVertexArrays(1, &vao);
    }
    glGenVertexArrays(1, &vao);
    CurrentGLState().BindVertexArray(vao);
    vbo.Create();
    vbo.Bind();
    for (int v = 0; v < kVertexCount; ++v) {
        const MeshVertex vertex{VertexPosition(v, halfSize), kStripCoords[v % 4], FaceNormal(v / 4)};
        vbo.AddData(&vertex, sizeof vertex);
    }
    vbo.Upload(GL_STATIC_DRAW);
    Mesh::PointAttributes(MeshLayout::Interleaved, kVertexCount);
}

void Skybox::Render()
{
    // The sky's depth is the cleared depth itself, which only less-or-equal
    // lets through; it keeps none, so what comes after is tested as if it were not there.
    CurrentGLState().Apply({Blend::Off, DepthTest::LessOrEqual, false, true});
    CurrentGLState().BindVertexArray(vao);
    cubeMap.Bind(kTextureUnit);
    for (int first = 0; first < kVertexCount; first += 4)
        glDrawArrays(GL_TRIANGLE_STRIP, first, 4);
}
