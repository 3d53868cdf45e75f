#pragma once
// Lines of UTF-8 text on the screen from a TrueType font. Each glyph is
// rendered once, at 32 pixels, into one small texture of its own, with one quad
// per glyph in a shared vertex buffer; printing a string then costs one texture
// bind, one uniform and one four-vertex draw per visible character.
//
// Load renders the glyphs of the codes 0 to 127 (each in the slot of its own
// code) and of the further characters it is given: those the text in use needs,
// so start-up renders no glyph that will not be shown. A character met later
// gets its glyph when first printed (Print, or Prepare before measuring), the
// font being opened again for it. A character the font has no glyph for, and
// every broken UTF-8 sequence, shows as a box: never as nothing.
//
// The caller makes `program` current and sets its projection and colours before
// printing; Print draws over the frame by alpha, without the depth test.
// Alpha is blended as coverage (a glyph over transparency leaves its own
// alpha), so text printed into a transparent image can be laid over a picture
// later with the same result as printing onto it.
#include "render/CTexture.h"
#include "render/Utf8.h"
#include "render/VertexBuffer.h"

#include <GL/glew.h>
#include <glm/mat4x4.hpp>

#include <cstdarg>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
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

    // Glyph slots: more than the game's font has glyphs (693), and the box.
    static constexpr int kGlyphCount = 1024;
    static constexpr int kLoadedCodes = 128;
    static constexpr int kLoadedSize = 32;
    static constexpr int kMaxFormatted = 511;

    // One glyph quad drawn by Print: its slot (a code below 128 is its own
    // slot) and where it goes on the screen.
    struct Placement {
        int code;
        int x, y;      // baseline start of the glyph's quad, in pixels
        float scale;   // size / loadedSize
        bool operator==(const Placement&) const = default;
    };

    // Renders the glyphs of the codes below 128 and of `characters`.
    bool Load(const std::string& fileName, std::u32string_view characters = {});
    // Gives every character of `text` its glyph, where it has none yet. Print
    // does so itself; Layout, Reach and QuadBounds take a character without a
    // glyph for the box (or leave it out while the box is not made either).
    void Prepare(std::string_view text);
    // The slot of the character's glyph: its code below 128, the box where it
    // has none of its own, -1 while there is no box either.
    int SlotOf(char32_t character) const;
    void Print(std::string_view text, int x, int y, int size);
    // Text longer than kMaxFormatted bytes is cut, never through a character.
    // Formats into a buffer of its own: it runs every frame and allocates nothing.
    void Printf(int x, int y, int size, const char* format, ...) __attribute__((format(printf, 5, 6)));
    // The text Printf prints: formatted and cut to kMaxFormatted bytes.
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
    // How far right of the print position the pixels of `text` printed at
    // `size` can reach: each glyph's image and the border round it, which its
    // outline may fill. 0 when it draws nothing.
    int Reach(std::string_view text, int size) const;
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
    // The coverage bitmap of the box standing for characters without a glyph:
    // an outlined rectangle `w` x `r`, rows top first.
    static std::vector<uint8_t> BoxBitmap(int w, int r);

    CTexture glyphs[kGlyphCount];
    int32_t advance[kGlyphCount] = {};
    int32_t descent[kGlyphCount] = {};
    int32_t bearingX[kGlyphCount] = {};
    int32_t bearingY[kGlyphCount] = {};
    int32_t glyphWidth[kGlyphCount] = {};
    int32_t glyphHeight[kGlyphCount] = {};
    int32_t loadedSize = 0;
    int32_t lineHeight = 0; // of the glyphs below 128, so it never changes after Load
    bool loaded = false;
    // Slots in use: those below 128, then the glyphs made since, in order.
    int slotsUsed = 0;
    int replacementSlot = -1;
    // (character, slot) of every glyph beyond the codes below 128, by character.
    std::vector<std::pair<char32_t, int>> slots;
    // The characters the font has glyphs for, in order: kept from Load, so a
    // character it lacks never opens the font again.
    std::vector<char32_t> fontCharacters;
    // Every slot's quad, for the buffer's upload again when a glyph is added.
    std::vector<float> quads;
    std::string fontFile;
    GLuint vao = 0;
    VertexBuffer vbo;
    FT_LibraryRec_* ftLibrary = nullptr;
    FT_FaceRec_* ftFace = nullptr;
    ShaderProgram* program = nullptr; // not owned

private:
    bool OpenFace();
    void CloseFace();
    // Renders the character's glyph into the next slot, or its box; the
    // buffer is uploaded by the caller.
    void AddGlyph(char32_t character);
    void AddBox();
    void RenderGlyph(char32_t character, int slot);
    void StoreGlyph(int slot, const uint8_t* bitmap, int w, int r, int pitch, long metricWidth, long metricHeight,
                    long horiBearingX, long horiBearingY, long advanceX);
    void UploadQuads();
    bool FontHas(char32_t character) const;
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
    for (size_t at = 0; at < text.size();) {
        const char32_t ch = Utf8::Next(text, at);
        if (ch == '\n') {
            curX = x;
            curY -= size * lineHeight / loadedSize;
            continue;
        }
        const int slot = SlotOf(ch);
        if (slot < 0)
            continue;
        // Integer steps, each truncated on its own, as the glyph metrics are whole pixels.
        curX += size * bearingX[slot] / loadedSize;
        if (ch != ' ')
            visit(Placement{slot, curX, curY, scale});
        curX += size * (advance[slot] - bearingX[slot]) / loadedSize;
    }
}

inline int TextFont::SlotOf(char32_t character) const
{
    if (character < static_cast<char32_t>(kLoadedCodes))
        return static_cast<int>(character);
    size_t low = 0, high = slots.size();
    while (low < high) {
        const size_t middle = (low + high) / 2;
        if (slots[middle].first < character)
            low = middle + 1;
        else
            high = middle;
    }
    return low < slots.size() && slots[low].first == character ? slots[low].second : replacementSlot;
}
