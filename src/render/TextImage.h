#pragma once
// One line of outlined text kept as a picture. The outline samples its glyph
// dozens of times for every pixel it covers; a line that reads the same frame
// after frame is drawn that way once, into a texture of its own, and then laid
// over each frame as one rectangle that reads one texel per pixel.
//
// The line fills a corner of the texture exactly as large as its glyph quads,
// and that corner is laid over the frame pixel for pixel (nearest texel, no
// scaling), so every pixel of the line is the pixel printing it would give. It holds the glyphs
// blended in Print's order over transparent black, colour premultiplied by
// alpha (TextFont blends alpha as coverage), and is laid over the frame with
// (1, 1 - alpha): the same blend as printing onto the frame, to within a
// rounding step of the eight-bit texture.
//
// Owns its framebuffer, its quad's vertex array and buffer, and the texture;
// Release or destroy it while the context is current.
#include "render/CTexture.h"
#include "render/TextFont.h"
#include "render/VertexBuffer.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

#include <string_view>

class ShaderProgram;

class TextImage {
public:
    TextImage() = default;
    ~TextImage();
    TextImage(const TextImage&) = delete;
    TextImage& operator=(const TextImage&) = delete;

    // Whether the picture is of `text` printed at `size`.
    bool Holds(std::string_view text, int size) const;
    // Prints `text` into the picture with the font's program, which the caller
    // has made current with its colours set; the program's projection is left
    // mapping the picture. The framebuffer and viewport bound before are bound
    // again afterwards. False when the driver would not render into the
    // texture: the line is then not held and Draw draws nothing. A line
    // without glyphs is held as an empty picture.
    bool Render(TextFont& font, std::string_view text, int size);
    // Lays the picture over the frame with the line's print position at (x, y)
    // in pixels of `projection`, with `program` (textImageShader), which this
    // makes current.
    void Draw(const ShaderProgram& program, const glm::mat4& projection, int x, int y);
    // Deletes the GL objects; the next Render makes them again.
    void Release();

    // The picture's place relative to the print position, in pixels.
    TextFont::PixelBox box;

private:
    bool MakeTarget(int width, int height);

    char text[TextFont::kMaxFormatted + 1] = {};
    int size = 0;
    bool held = false;
    CTexture picture;
    GLuint framebuffer = 0;
    GLuint vao = 0;
    VertexBuffer quad;
};
