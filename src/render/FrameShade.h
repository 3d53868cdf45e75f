#pragma once
// A dark, see-through layer over the whole frame: the frozen race behind the
// pause menu, dimmed, so that the menu's lines read as well over the bright
// day sky as over the night. One texel of the shade stretched over a quad and
// drawn with the text pictures' program (textImageShader: colour premultiplied
// by alpha, blended with (1, 1 - alpha)), so it needs no program of its own.
//
// Owns its texture (and its sampler), its quad's vertex array and buffer;
// Release or destroy it while the context is current.
#include "render/CTexture.h"
#include "render/VertexBuffer.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

class ShaderProgram;

class FrameShade {
public:
    // The share of the frame's light the shade takes away.
    static constexpr float kDarkness = 0.5f;

    FrameShade() = default;
    ~FrameShade();
    FrameShade(const FrameShade&) = delete;
    FrameShade& operator=(const FrameShade&) = delete;

    // Lays the shade over the rectangle (0, 0) to (width, height) of
    // `projection` with `program` (textImageShader), which this makes current.
    void Draw(const ShaderProgram& program, const glm::mat4& projection, int width, int height);
    void Release();

private:
    CTexture shade;
    GLuint vao = 0;
    VertexBuffer quad;
};
