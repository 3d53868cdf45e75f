/*
 * Darkens a rectangle by blending one stretched black texel over it. The first Draw builds the
 * texture, vertex array and buffer, and later ones only set the matrices and draw; Release drops
 * all three, after which Draw builds them again.
 */
#include "render/FrameShade.h"

#include "render/CurrentContext.h"
#include "render/GLStateCache.h"
#include "render/ShaderProgram.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdint>

FrameShade::~FrameShade()
{
    if (HasCurrentGLContext())
        Release();
}

void FrameShade::Release()
{
    if (vao != 0) {
        CurrentGLState().Deleting(vao, false);
        glDeleteVertexArrays(1, &vao);
    }
    vao = 0;
    quad.Release();
    shade.Release();
}

void FrameShade::Draw(const ShaderProgram& program, const glm::mat4& projection, int width, int height)
{
    // The vertex array's name doubles as the sign that everything here is built. The texel's alpha
    // is 0.5 * 255 = 127.5, rounded to 128, which leaves about 0.498 of the frame's light.
    if (vao == 0) {
        // Black, so premultiplied it is black too: the frame is only darkened.
        const uint8_t texel[4] = {0, 0, 0, static_cast<uint8_t>(std::lround(kDarkness * 255.0f))};
        shade.CreateFromData(texel, 1, 1, 32, GL_RGBA, false);
        shade.SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        shade.SetSamplerParameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glGenVertexArrays(1, &vao);
        // Bound before the attribute calls, because the vertex array records them together with
        // the buffer they read.
        CurrentGLState().BindVertexArray(vao);
        quad.Create();
        quad.Bind();
        // The unit square as a strip, (x, y, s, t).
        const float corners[16] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1};
        quad.AddData(corners, sizeof corners);
        quad.Upload(GL_STATIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glEnableVertexAttribArray(1);
        // Each vertex is four floats, 16 bytes; s and t start after x and y, at byte 8.
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    }
    program.Use();
    const glm::mat4 frame =
        glm::scale(glm::mat4(1.0f), glm::vec3(static_cast<float>(width), static_cast<float>(height), 1.0f));
    program.SetUniform("matrices.projMatrix", projection);
    program.SetUniform("matrices.modelViewMatrix", frame);
    program.SetUniform("sampler0", 0);
    shade.Bind(0);
    CurrentGLState().BindVertexArray(vao);
    CurrentGLState().Apply(DrawState::LaidPicture());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
