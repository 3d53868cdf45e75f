#pragma once
// Lines of text on the screen from a TrueType font. The glyphs of the codes 0 to
// 127 are rendered once, at 32 pixels, into one small texture each, with one
// quad per glyph in a shared vertex buffer; printing a string then costs one
// texture bind, one uniform and one four-vertex draw per visible character.
// Codes 128 to 255 have no glyph: they draw nothing and advance nothing.
//
// The caller makes `program` current and sets its projection and colours before
// printing; Print draws over the frame by alpha, without the depth test.
// Alpha is blended as coverage (a glyph over transparency leaves its own
// alpha), so text printed into a transparent image can be laid over a picture
// later with the same result as printing onto it.
#include "render/CTexture.h"
#include "render/VertexBuffer.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class ShaderProgram;
struct FT_LibraryRec_;
struct FT_FaceRec_;

class TextFont {
public:
    TextFont() = default;
    ~TextFont(); // deletes the vertex array; glyphs and buffer delete their own
    TextFont(const TextFont&) = delete;
    TextFont& operator=(const TextFont&) = delete;

    static constexpr int kGlyphCount = 256;
    static constexpr int kLoadedCodes = 128;
    static constexpr int kLoadedSize = 32;
    static constexpr int kMaxFormatted = 511;

    // One glyph quad drawn by Print: its code and where it goes on the screen.
    struct Placement {
        int code;
        int x, y;      // baseline start of the glyph's quad, in pixels
        float scale;   // size / loadedSize
        bool operator==(const Placement&) const = default;
    };

    bool Load(const std::string& fileName);
    void CreateGlyph(int code);
    void Print(std::string_view text, int x, int y, int size);
    // Text longer than kMaxFormatted characters is cut. Formats into a buffer of
    // its own: it runs every frame and allocates nothing.
    void Printf(int x, int y, int size, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // The text Printf prints: formatted and cut to kMaxFormatted characters.
    static std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    static std::string FormatList(const char* format, va_list args);
    // The same into a caller's buffer, for printing without a string.
    static void FormatInto(char (&text)[kMaxFormatted + 1], const char* format, va_list args);

    // The glyph quads Print draws for `text`, in order (blanks and codes without
    // a glyph are left out, though blanks still advance).
    std::vector<Placement> Layout(const std::string& text, int x, int y, int size) const;
    // Calls visit(placement) for each glyph quad of `text`, in order, without
    // allocating: Print runs every frame.
    template <class Visit>
    void ForEachGlyph(std::string_view text, int x, int y, int size, Visit visit) const;
    // The smallest box of whole pixels holding every glyph quad Print draws for
    // `text` at (0, 0); empty (x0 == x1) when it draws none.
    struct PixelBox {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
        bool operator==(const PixelBox&) const = default;
    };
    PixelBox QuadBounds(std::string_view text, int size) const;
    // The model-view matrix of one placed glyph.
    static glm::mat4 GlyphMatrix(const Placement& placement);

    // Smallest power of two that is at least n (and at least 1).
    static int TextureSideFor(int n);
    // The texture image of a w x r coverage bitmap (rows `pitch` bytes apart, top
    // row first): bottom row first, the glyph upright with four empty rows below
    // it and four empty columns to its left. Sets texW and texH.
    static std::vector<uint8_t> GlyphImage(const uint8_t* bitmap, int w, int r, int pitch, int& texW, int& texH);
    // The four (x, y, s, t) vertices of a glyph's quad as a triangle strip.
    static void GlyphQuad(int texW, int texH, int glyphDescent, float out[16]);

    CTexture glyphs[kGlyphCount];
    int32_t advance[kGlyphCount] = {};
    int32_t descent[kGlyphCount] = {};
    int32_t bearingX[kGlyphCount] = {};
    int32_t bearingY[kGlyphCount] = {};
    int32_t glyphWidth[kGlyphCount] = {};
    int32_t glyphHeight[kGlyphCount] = {};
    int32_t loadedSize = 0;
    int32_t lineHeight = 0;
    bool loaded = false;
    GLuint vao = 0;
    VertexBuffer vbo;
    FT_LibraryRec_* ftLibrary = nullptr;
    FT_FaceRec_* ftFace = nullptr;
    ShaderProgram* program = nullptr; // not owned
};

template <class Visit>
void TextFont::ForEachGlyph(std::string_view text, int x, int y, int size, Visit visit) const
{
    if (loadedSize == 0)
        return;
    if (size == -1)
        size = loadedSize;
    const float scale = static_cast<float>(size) / static_cast<float>(loadedSize);
    int curX = x, curY = y;
    for (const char c : text) {
        const int ch = static_cast<unsigned char>(c);
        if (ch == '\n') {
            curX = x;
            curY -= size * lineHeight / loadedSize;
            continue;
        }
        if (ch >= kLoadedCodes)
            continue;
        // Integer steps, each truncated on its own, as the glyph metrics are whole pixels.
        curX += size * bearingX[ch] / loadedSize;
        if (ch != ' ')
            visit(Placement{ch, curX, curY, scale});
        curX += size * (advance[ch] - bearingX[ch]) / loadedSize;
    }
}
