/*
 * Draws text from a font file, one textured quad per glyph. Load renders a first range of
 * characters into numbered slots, and Prepare adds others when a text needs them, opening the font
 * file again for that. A slot number indexes the texture, the metrics and the four vertices of a
 * glyph alike, so these must stay in step. Print prepares the text, then places and draws it; the
 * measuring methods use the same placement walk without adding glyphs.
 */
#include "render/TextFont.h"

#include "platform/MessageBox.h"
#include "platform/NativePath.h"
#include "render/CurrentContext.h"
#include "render/GLStateCache.h"
#include "render/ShaderProgram.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

TextFont::~TextFont()
{
    if (vao != 0 && HasCurrentGLContext()) {
        CurrentGLState().Deleting(vao, false);
        glDeleteVertexArrays(1, &vao);
    }
}

// Opens the file named by fontFile, which Load sets first, so that AddGlyph can reopen it later.
// The members are set only once both library and face exist; a failed face gives the library back.
bool TextFont::OpenFace()
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    if (FT_New_Face(library, platform::NativePath(fontFile).c_str(), 0, &face) != 0) {
        FT_Done_FreeType(library);
        return false;
    }
    ftLibrary = library;
    ftFace = face;
    // The pixel size belongs to the face, so it has to be set at each opening for later glyphs to
    // match the first ones.
    FT_Set_Pixel_Sizes(ftFace, kLoadedSize, kLoadedSize);
    return true;
}

void TextFont::CloseFace()
{
    // The face goes before the library, because FT_Done_FreeType destroys the faces still open in
    // it. Clearing both pointers makes a second call harmless and tells AddGlyph to reopen.
    if (ftFace)
        FT_Done_Face(ftFace);
    if (ftLibrary)
        FT_Done_FreeType(ftLibrary);
    ftFace = nullptr;
    ftLibrary = nullptr;
}

bool TextFont::Load(const std::string& fileName, std::u32string_view characters)
{
    fontFile = fileName;
    if (!OpenFace()) {
        char message[1024];
        std::snprintf(message, sizeof message, "Cannot load font\n%s\n", fileName.c_str());
        platform::ShowMessageBox("Error", message, platform::MessageIcon::Error);
        return false;
    }
    loadedSize = kLoadedSize;
    // Walking the character map costs far less than a glyph; it spares
    // opening the font again for a character it lacks.
    fontCharacters.clear();
    FT_UInt index = 0;
    // FreeType reports the end of the character map, or an empty one, with a glyph index of 0.
    for (FT_ULong c = FT_Get_First_Char(ftFace, &index); index != 0; c = FT_Get_Next_Char(ftFace, c, &index))
        fontCharacters.push_back(static_cast<char32_t>(c));
    // FontHas searches by halving, which needs this order.
    std::sort(fontCharacters.begin(), fontCharacters.end());

    if (vao != 0) {
        CurrentGLState().Deleting(vao, false);
        glDeleteVertexArrays(1, &vao);
    }
    glGenVertexArrays(1, &vao);
    CurrentGLState().BindVertexArray(vao);
    vbo.Create();
    vbo.Bind();
    slots.clear();
    quads.clear();
    replacementSlot = -1;
    slotsUsed = 0;
    lineHeight = 0;
    // slotsUsed counts up from 0 here, so each of these characters gets the slot equal to its
    // code. The lookups by 'H' and ' ' further down depend on that.
    for (int code = 0; code < kLoadedCodes; ++code)
        RenderGlyph(static_cast<char32_t>(code), slotsUsed++);
    // Only the first range sets the line height; glyphs added later leave it alone, so line
    // spacing does not shift while the game runs.
    for (int code = 0; code < kLoadedCodes; ++code)
        lineHeight = std::max(lineHeight, glyphHeight[code]);
    for (const char32_t character : characters)
        AddGlyph(character);

    loaded = true;
    CloseFace();

    // Glyph textures were bound on the way; the quads' buffer is still the array buffer.
    UploadQuads();
    glEnableVertexAttribArray(0);
    // Each vertex is four floats, 16 bytes: the position first, then the texture coordinates at
    // byte 8. The pointers remember the buffer bound now.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    return true;
}

bool TextFont::FontHas(char32_t character) const
{
    return std::binary_search(fontCharacters.begin(), fontCharacters.end(), character);
}

// Gives a character a slot of its own, an alias to the space, or leaves it to the box. A character
// so far shown as the box is tried again. The face may be left open for the next character, so the
// caller ends with CloseFace.
void TextFont::AddGlyph(char32_t character)
{
    if (SlotOf(character) >= 0 && SlotOf(character) != replacementSlot)
        return;
    // Translations put no-break spaces where their typography asks for them
    // (before a French colon): a font without them shows a plain space.
    const bool noBreakSpace = character == 0xA0 || character == 0x2007 || character == 0x202F;
    if (noBreakSpace && !FontHas(character)) {
        // The slots are kept sorted by character. Pairing with 0 finds the place ahead of any
        // entry for the same character.
        const auto place = std::lower_bound(slots.begin(), slots.end(), std::pair<char32_t, int>(character, 0));
        slots.insert(place, {character, ' '});
        return;
    }
    // Once every slot is taken, what is left shows as the box.
    if (!FontHas(character) || slotsUsed >= kGlyphCount - 1 || (!ftFace && !OpenFace())) {
        AddBox();
        return;
    }
    const int slot = slotsUsed++;
    RenderGlyph(character, slot);
    const auto place = std::lower_bound(slots.begin(), slots.end(), std::pair<char32_t, int>(character, 0));
    slots.insert(place, {character, slot});
}

void TextFont::AddBox()
{
    if (replacementSlot >= 0)
        return;
    // As wide and as tall as a capital H, standing on the baseline.
    const int w = glyphWidth['H'] > 0 ? glyphWidth['H'] : kLoadedSize / 2;
    const int r = glyphHeight['H'] > 0 ? glyphHeight['H'] : kLoadedSize * 3 / 4;
    const long bearing = bearingX['H'] > 0 ? bearingX['H'] : 2;
    const long step = advance['H'] > w ? advance['H'] : w + 2 * bearing;
    const std::vector<uint8_t> box = BoxBitmap(w, r);
    replacementSlot = slotsUsed++;
    // StoreGlyph expects 26.6 fixed point, hence the shifts by 6: a width of 20 goes in as 1280
    // and comes out as 20. Bearing and height are equal, which makes the descent 0 and puts the
    // box on the baseline.
    StoreGlyph(replacementSlot, box.data(), w, r, w, long{w} << 6, long{r} << 6, bearing << 6, long{r} << 6, step << 6);
}

// Makes sure the text's glyphs exist before it is drawn. The font file is opened at most for new
// characters and closed once at the end, not per character.
void TextFont::Prepare(std::string_view text)
{
    if (!loaded)
        return;
    const int before = slotsUsed;
    for (size_t at = 0; at < text.size();) {
        // A broken sequence reads as U+FFFD: the font's own, if it has one, else the box.
        const char32_t character = Utf8::Next(text, at);
        const int slot = SlotOf(character);
        if (slot < 0 || slot == replacementSlot)
            AddGlyph(character);
    }
    CloseFace();
    // An alias to the space takes no slot and adds no quad, so the buffer is sent again only when
    // the count has grown.
    if (slotsUsed != before)
        UploadQuads();
}

void TextFont::UploadQuads()
{
    vbo.Bind();
    vbo.AddData(quads.data(), quads.size() * sizeof(float));
    vbo.Upload(GL_STATIC_DRAW);
}

void TextFont::RenderGlyph(char32_t character, int slot)
{
    const uint8_t* bitmap = nullptr;
    int w = 0, r = 0, pitch = 0;
    FT_Pos metricWidth = 0, metricHeight = 0, horiBearingX = 0, horiBearingY = 0, advanceX = 0;
    // A character the font lacks gives index 0, the font's own missing-glyph shape. The first
    // range can meet this, as it is not checked with FontHas.
    const FT_UInt index = FT_Get_Char_Index(ftFace, static_cast<FT_ULong>(character));
    // A glyph that will not load or render is kept as an empty one rather than
    // reading what the slot held from the glyph before.
    if (FT_Load_Glyph(ftFace, index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot glyph = ftFace->glyph;
        // This memory belongs to the face and is reused by the next glyph loaded, so StoreGlyph
        // has to copy it before returning.
        bitmap = glyph->bitmap.buffer;
        w = static_cast<int>(glyph->bitmap.width);
        r = static_cast<int>(glyph->bitmap.rows);
        pitch = glyph->bitmap.pitch;
        metricWidth = glyph->metrics.width;
        metricHeight = glyph->metrics.height;
        horiBearingX = glyph->metrics.horiBearingX;
        horiBearingY = glyph->metrics.horiBearingY;
        advanceX = glyph->advance.x;
    }
    StoreGlyph(slot, bitmap, w, r, pitch, metricWidth, metricHeight, horiBearingX, horiBearingY, advanceX);
}

void TextFont::StoreGlyph(int slot, const uint8_t* bitmap, int w, int r, int pitch, long metricWidth, long metricHeight,
                          long horiBearingX, long horiBearingY, long advanceX)
{
    int texW = 0, texH = 0;
    const std::vector<uint8_t> image = GlyphImage(bitmap, w, r, pitch, texW, texH);
    CTexture& texture = glyphs[slot];
    texture.CreateFromData(image.data(), texW, texH, 8, GL_DEPTH_COMPONENT, false);
    texture.SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    texture.SetSamplerParameter(GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    texture.SetSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    texture.SetSamplerParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // 26.6 fixed point to whole pixels; the shift rounds negative values down.
    advance[slot] = static_cast<int32_t>(advanceX >> 6);
    bearingX[slot] = static_cast<int32_t>(horiBearingX >> 6);
    glyphWidth[slot] = static_cast<int32_t>(metricWidth >> 6);
    descent[slot] = static_cast<int32_t>((metricHeight - horiBearingY) >> 6);
    bearingY[slot] = static_cast<int32_t>(horiBearingY >> 6);
    glyphHeight[slot] = static_cast<int32_t>(metricHeight >> 6);

    float quad[16];
    GlyphQuad(texW, texH, descent[slot], quad);
    // Slots must be stored in rising order, as slotsUsed++ ensures: resizing for a lower slot
    // would cut off the quads behind it.
    quads.resize(static_cast<size_t>(slot + 1) * 16);
    std::memcpy(&quads[static_cast<size_t>(slot) * 16], quad, sizeof quad);
}

std::vector<uint8_t> TextFont::BoxBitmap(int w, int r)
{
    std::vector<uint8_t> box(static_cast<size_t>(w) * r, 0);
    // Lines as thick as the face's strokes at this size.
    const int line = std::max(1, std::min(w, r) / 6);
    for (int row = 0; row < r; ++row)
        for (int col = 0; col < w; ++col)
            if (row < line || row >= r - line || col < line || col >= w - line)
                box[static_cast<size_t>(row) * w + col] = 255;
    return box;
}

// Smallest power of two not below n: 18 gives 32, 16 stays 16, and anything up to 1 gives 1.
int TextFont::TextureSideFor(int n)
{
    int side = 1;
    while (side < n)
        side *= 2;
    return side;
}

std::vector<uint8_t> TextFont::GlyphImage(const uint8_t* bitmap, int w, int r, int pitch, int& texW, int& texH)
{
    // Leaves a blank border of at least 4 pixels on each side, so linear filtering has empty
    // texels around the glyph. A 10 by 12 bitmap needs 18 by 20 and gets 32 by 32; an empty one
    // gets 8 by 8.
    texW = TextureSideFor(w + 8);
    texH = TextureSideFor(r + 8);
    std::vector<uint8_t> image(static_cast<size_t>(texW) * texH, 0);
    if (!bitmap)
        return image;
    // FreeType's pitch is negative for bitmaps stored bottom row first.
    const int step = pitch != 0 ? std::abs(pitch) : w;
    for (int i = 4; i < r + 4; ++i) {
        // GL takes the bottom row first. With 12 rows stored top first, image row 4 takes source
        // row 11 and row 15 takes row 0. Rows are pitch bytes apart, which can exceed the w bytes
        // copied.
        const int sourceRow = pitch < 0 ? (i - 4) : (r + 3 - i);
        std::memcpy(&image[static_cast<size_t>(i) * texW + 4], bitmap + static_cast<size_t>(sourceRow) * step,
                    static_cast<size_t>(w));
    }
    return image;
}

// Four strip vertices of x, y, u, v, in pixels at the loaded size with the baseline near y = 0. A
// 32 pixel high texture with a descent of 3 spans -3 to 29.
void TextFont::GlyphQuad(int texW, int texH, int glyphDescent, float out[16])
{
    const float w = static_cast<float>(texW);
    const float top = static_cast<float>(texH - glyphDescent);
    const float bottom = static_cast<float>(-glyphDescent);
    const float quad[16] = {
        0.0f, top, 0.0f, 1.0f,
        0.0f, bottom, 0.0f, 0.0f,
        w, top, 1.0f, 1.0f,
        w, bottom, 1.0f, 0.0f,
    };
    std::memcpy(out, quad, sizeof quad);
}

std::vector<TextFont::Placement> TextFont::Layout(const std::string& text, int x, int y, int size) const
{
    std::vector<Placement> placements;
    ForEachGlyph(text, x, y, size, [&placements](const Placement& p) { placements.push_back(p); });
    return placements;
}

TextFont::PixelBox TextFont::QuadBounds(std::string_view text, int size) const
{
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
    bool any = false;
    ForEachGlyph(text, 0, 0, size, [&](const Placement& p) {
        const float left = static_cast<float>(p.x);
        const float right = left + static_cast<float>(glyphs[p.code].width) * p.scale;
        const float bottom = static_cast<float>(p.y) - static_cast<float>(descent[p.code]) * p.scale;
        const float top = bottom + static_cast<float>(glyphs[p.code].height) * p.scale;
        // The first glyph seeds the box; starting from zeros would stretch it to the origin.
        x0 = any ? std::min(x0, left) : left;
        x1 = any ? std::max(x1, right) : right;
        y0 = any ? std::min(y0, bottom) : bottom;
        y1 = any ? std::max(y1, top) : top;
        any = true;
    });
    if (!any)
        return {};
    // Rounded outwards so no partly covered pixel is lost: with a descent of 3, a 32 pixel high
    // texture and scale 0.5, -1.5 to 14.5 becomes -2 to 15.
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
            static_cast<int>(std::ceil(y1))};
}

int TextFont::Reach(std::string_view text, int size) const
{
    float reach = 0.0f;
    ForEachGlyph(text, 0, 0, size, [&](const Placement& p) {
        // The 8 covers the 4 pixel border on both sides of the glyph. The maximum is kept because
        // the last glyph need not reach furthest.
        reach = std::max(reach, static_cast<float>(p.x) + static_cast<float>(glyphWidth[p.code] + 8) * p.scale);
    });
    return static_cast<int>(std::ceil(reach));
}

glm::mat4 TextFont::GlyphMatrix(const Placement& placement)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f),
                                 glm::vec3(static_cast<float>(placement.x), static_cast<float>(placement.y), 0.0f));
    // Only the axes are scaled, not the translation in m[3], so positions stay in whole pixels. At
    // (100, 50) with scale 0.5 the corner (32, 29) lands on (116, 64.5).
    m[0] *= placement.scale;
    m[1] *= placement.scale;
    m[2] *= placement.scale;
    return m;
}

void TextFont::Print(std::string_view text, int x, int y, int size)
{
    if (!loaded || !program || !program->Valid())
        return;
    // Comes before the bindings below, since adding glyphs binds textures and the buffer on its
    // own. The program is not made current here, so the caller must have done that.
    Prepare(text);
    CurrentGLState().BindVertexArray(vao);
    CurrentGLState().Apply(DrawState::Overlay());
    program->SetUniform("sampler0", 0);
    ForEachGlyph(text, x, y, size, [this](const Placement& placement) {
        glyphs[placement.code].Bind(0);
        program->SetUniform("matrices.modelViewMatrix", GlyphMatrix(placement));
        // The quads lie in slot order, four vertices each, so slot 10 starts at vertex 40.
        glDrawArrays(GL_TRIANGLE_STRIP, 4 * placement.code, 4);
    });
}

void TextFont::FormatInto(char (&text)[kMaxFormatted + 1], const char* format, va_list args)
{
    // The result is the length the whole text would have had, so reaching the buffer's size means
    // it was cut. A cut falls on a byte, possibly inside a multi-byte character, so the end moves
    // back to whole characters. A negative result is an encoding error and leaves an empty text.
    const int length = std::vsnprintf(text, sizeof text, format, args);
    if (length < 0)
        text[0] = '\0';
    else if (static_cast<size_t>(length) >= sizeof text)
        text[Utf8::WholeCharacters(text)] = '\0';
}

// Uses up args: the caller may only end the list afterwards, not read it again.
std::string TextFont::FormatList(const char* format, va_list args)
{
    char text[kMaxFormatted + 1];
    FormatInto(text, format, args);
    return text;
}

std::string TextFont::Format(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    std::string text = FormatList(format, args);
    va_end(args);
    return text;
}

void TextFont::Printf(int x, int y, int size, const char* format, ...)
{
    // Formatting into a local array, rather than through Format, spares a string on the heap for
    // each printed line.
    char text[kMaxFormatted + 1];
    va_list args;
    va_start(args, format);
    FormatInto(text, format, args);
    va_end(args);
    Print(text, x, y, size);
}
