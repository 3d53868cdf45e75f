#include "render/Skybox.h"

#include "render/CurrentContext.h"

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
    if (vao != 0 && HasCurrentGLContext())
        glDeleteVertexArrays(1, &vao);
}

std::vector<std::string> Skybox::FaceFiles()
{
    std::vector<std::string> files;
    for (const char* face : {"rt", "lf", "up", "dn", "bk", "ft"})
        files.push_back(std::string(kFaceFolder) + "duskmoor1_" + face + ".jpg");
    return files;
}

void Skybox::Create(float halfSize)
{
    const std::vector<std::string> faces = FaceFiles();
    cubeMap.Create(faces[0], faces[1], faces[2], faces[3], faces[4], faces[5]);

    if (vao != 0)
        glDeleteVertexArrays(1, &vao);
    glGenVertexArrays(1, &vao);
    glBindVertexArray(vao);
    vbo.Create();
    vbo.Bind();
    for (int v = 0; v < kVertexCount; ++v) {
        const glm::vec3 position = VertexPosition(v, halfSize);
        const glm::vec2 coord = kStripCoords[v % 4];
        const glm::vec3 normal = FaceNormal(v / 4);
        vbo.AddData(&position, sizeof position);
        vbo.AddData(&coord, sizeof coord);
        vbo.AddData(&normal, sizeof normal);
    }
    vbo.Upload(GL_STATIC_DRAW);

    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 32, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 32, reinterpret_cast<const void*>(20));
}

void Skybox::Render()
{
    // The sky's depth is the cleared depth itself, which only less-or-equal lets through.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glBindVertexArray(vao);
    cubeMap.Bind(kTextureUnit);
    for (int first = 0; first < kVertexCount; first += 4)
        glDrawArrays(GL_TRIANGLE_STRIP, first, 4);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
}
