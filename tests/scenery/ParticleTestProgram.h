#pragma once
// GL helpers for the particle, coin and car tests: the game's programs as the
// build copies them (tests run in build/), a 1x1 white texture, and reading
// pixels and storage-buffer bytes back.
#include "render/CTexture.h"
#include "render/ShaderProgram.h"

#include "support/Fakes.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace particletest {

// One of the game's programs from "<stem>.vert" and "<stem>.frag"; any box
// shown on the way fails the test.
inline std::unique_ptr<ShaderProgram> LoadGameProgram(const std::string& stem)
{
    testsupport::MessageRecorder messages;
    auto program = std::make_unique<ShaderProgram>();
    program->Build(GameProgram(stem));
    for (const testsupport::RecordedMessage& m : messages.messages)
        ADD_FAILURE() << m.caption << ": " << m.text;
    EXPECT_TRUE(program->Valid()) << stem;
    return program;
}

inline std::unique_ptr<ShaderProgram> LoadParticleProgram() { return LoadGameProgram("particleShader"); }

inline std::shared_ptr<CTexture> WhiteTexture()
{
    const uint8_t white[4] = {255, 255, 255, 255};
    auto texture = std::make_shared<CTexture>();
    texture->CreateFromData(white, 1, 1, 32, GL_BGRA, true);
    return texture;
}

inline std::vector<uint8_t> ReadBuffer(GLuint buffer, size_t bytes)
{
    std::vector<uint8_t> data(bytes, 0xAB);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, buffer);
    glGetBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
    return data;
}

// Flat drawing into the bound target: no culling, no depth test, cleared to one colour.
inline void ClearForFlatDraw(float r, float g, float b)
{
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glClearColor(r, g, b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

// RGBA of pixel (x, y), counted from the bottom left, of a tightly packed read-back.
struct Pixel {
    uint8_t r, g, b, a;
};
inline Pixel At(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t i = (static_cast<size_t>(y) * width + x) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2], pixels[i + 3]};
}

} // namespace particletest
