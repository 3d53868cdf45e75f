/*
 * Render prints a line once into a framebuffer texture and remembers its bytes and size, Holds
 * compares a line against them, and Draw lays the picture down as one textured quad. A caller can
 * thus ask Holds first and render only on a mismatch. The box that Render measures ties the steps
 * together: it sizes the target and the projection there, and places the quad in Draw. MakeTarget
 * creates the GL objects when first needed and reuses them until Release.
 */
#include "render/TextImage.h"

#include "render/CurrentContext.h"
#include "render/GLStateCache.h"
#include "render/ShaderProgram.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cstring>

TextImage::~TextImage()
{
    if (HasCurrentGLContext())
        Release();
}

void TextImage::Release()
{
    if (framebuffer != 0)
        glDeleteFramebuffers(1, &framebuffer);
    if (vao != 0) {
        // The state cache hears of it before the name is deleted, because GL may give the same
        // number to a later vertex array.
        CurrentGLState().Deleting(vao, false);
        glDeleteVertexArrays(1, &vao);
    }
    framebuffer = 0;
    vao = 0;
    quad.Release();
    picture.Release();
    // Otherwise Holds would still answer true for a picture whose texture is gone.
    held = false;
}

bool TextImage::Holds(std::string_view line, int lineSize) const
{
    // Before the first Render the text is empty and the size 0, so without `held` an empty line at
    // size 0 would match.
    return held && lineSize == size && line == std::string_view(text);
}

bool TextImage::MakeTarget(int width, int height)
{
    if (vao == 0) {
        glGenVertexArrays(1, &vao);
        CurrentGLState().BindVertexArray(vao);
        quad.Create();
        quad.Bind();
        glBufferData(GL_ARRAY_BUFFER, 16 * sizeof(float), nullptr, GL_DYNAMIC_DRAW);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    }
    // Power-of-two sides whatever the line's size: llvmpipe compiles a shader
    // variant for each kind of texture it samples, and a line that changed its
    // width across a power of two would otherwise cost a compile mid-race.
    const int side[2] = {TextFont::TextureSideFor(width), TextFont::TextureSideFor(height)};
    // The texture is replaced only when the line does not fit, and neither side ever shrinks:
    // after a 100 x 40 line (128 x 64), a 200 x 30 one asks for 256 x 32 and gets 256 x 64.
    if (picture.texture == 0 || picture.width < width || picture.height < height) {
        picture.CreateFromData(nullptr, std::max(side[0], picture.width), std::max(side[1], picture.height), 32,
                               GL_RGBA, false);
        picture.SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        picture.SetSamplerParameter(GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        picture.SetSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        picture.SetSamplerParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        if (framebuffer == 0)
            glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, picture.texture, 0);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    }
    // The unit square as a strip, counter-clockwise from the front, (x, y, s, t),
    // reading the corner of the texture the line fills.
    const float s = static_cast<float>(width) / static_cast<float>(picture.width);
    const float t = static_cast<float>(height) / static_cast<float>(picture.height);
    const float corners[16] = {0, 0, 0, 0, 1, 0, s, 0, 0, 1, 0, t, 1, 1, s, t};
    // A vertex array does not record the GL_ARRAY_BUFFER binding, so the buffer is bound again for
    // the calls that found the array already made.
    quad.Bind();
    glBufferSubData(GL_ARRAY_BUFFER, 0, sizeof corners, corners);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

bool TextImage::Render(TextFont& font, std::string_view line, int lineSize)
{
    held = true;
    size = lineSize;
    const size_t kept = std::min(line.size(), sizeof text - 1);
    std::memcpy(text, line.data(), kept);
    text[kept] = '\0';

    // This must precede measuring: QuadBounds would take a character without a glyph for the box,
    // while Print would draw its real glyph at another size.
    font.Prepare(line);
    box = font.QuadBounds(line, lineSize);
    if (box.Empty() || !font.loaded || !font.program) {
        box = {};
        return true;
    }

    GLint framebufferBefore = 0, viewportBefore[4] = {};
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &framebufferBefore);
    glGetIntegerv(GL_VIEWPORT, viewportBefore);
    const int width = box.x1 - box.x0, height = box.y1 - box.y0;
    const bool ready = MakeTarget(width, height);
    if (ready) {
        glViewport(0, 0, width, height);
        const GLfloat transparent[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        glClearBufferfv(GL_COLOR, 0, transparent);
        // The frame's projection moved by whole pixels, so each glyph covers
        // the same pixels, at the same coverage, as it would in the frame.
        font.program->SetUniform("matrices.projMatrix",
                                 glm::ortho(static_cast<float>(box.x0), static_cast<float>(box.x1),
                                            static_cast<float>(box.y0), static_cast<float>(box.y1)));
        // Printed at the origin the box was measured from: with box.x0 = -2, a quad edge at x = -2
        // lands on column 0 of the picture.
        font.Print(line, 0, 0, lineSize);
    } else {
        box = {};
        held = false;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(framebufferBefore));
    glViewport(viewportBefore[0], viewportBefore[1], viewportBefore[2], viewportBefore[3]);
    return ready;
}

void TextImage::Draw(const ShaderProgram& program, const glm::mat4& projection, int x, int y)
{
    if (box.Empty())
        return;
    program.Use();
    // The scale applies to the unit square first, then the move. For x = 10 and a box from -2 to
    // 98, the quad runs from 8 to 108.
    glm::mat4 place = glm::translate(glm::mat4(1.0f), glm::vec3(static_cast<float>(x + box.x0),
                                                               static_cast<float>(y + box.y0), 0.0f));
    place = glm::scale(place, glm::vec3(static_cast<float>(box.x1 - box.x0), static_cast<float>(box.y1 - box.y0), 1.0f));
    program.SetUniform("matrices.projMatrix", projection);
    program.SetUniform("matrices.modelViewMatrix", place);
    program.SetUniform("sampler0", 0);
    picture.Bind(0);
    CurrentGLState().BindVertexArray(vao);
    CurrentGLState().Apply(DrawState::LaidPicture());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
