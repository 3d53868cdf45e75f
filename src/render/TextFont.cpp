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

bool TextFont::Load(const std::string& fileName)
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        library = nullptr;
    if (!library || FT_New_Face(library, platform::NativePath(fileName).c_str(), 0, &face) != 0) {
        if (library)
            FT_Done_FreeType(library);
        char message[1024];
        std::snprintf(message, sizeof message, "Cannot load font\n%s\n", fileName.c_str());
        platform::ShowMessageBox("Error", message, platform::MessageIcon::Error);
        return false;
    }
    ftLibrary = library;
    ftFace = face;
    FT_Set_Pixel_Sizes(ftFace, kLoadedSize, kLoadedSize);
    loadedSize = kLoadedSize;

    if (vao != 0) {
        CurrentGLState().Deleting(vao, false);
        glDeleteVertexArrays(1, &vao);
    }
    glGenVertexArrays(1, &vao);
    CurrentGLState().BindVertexArray(vao);
    vbo.Create();
    vbo.Bind();
    for (int code = 0; code < kLoadedCodes; ++code)
        CreateGlyph(code);

    loaded = true;
    FT_Done_Face(ftFace);
    FT_Done_FreeType(ftLibrary);
    ftFace = nullptr;
    ftLibrary = nullptr;

    // Glyph textures were bound on the way; the quads' buffer is still the array buffer.
    vbo.Bind();
    vbo.Upload(GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 16, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, 16, reinterpret_cast<const void*>(8));
    return true;
}

void TextFont::CreateGlyph(int code)
{
    const uint8_t* bitmap = nullptr;
    int w = 0, r = 0, pitch = 0;
    FT_Pos metricWidth = 0, metricHeight = 0, horiBearingX = 0, horiBearingY = 0, advanceX = 0;
    const FT_UInt index = FT_Get_Char_Index(ftFace, static_cast<FT_ULong>(code));
    // A glyph that will not load or render is kept as an empty one rather than
    // reading what the slot held from the glyph before.
    if (FT_Load_Glyph(ftFace, index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(ftFace->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_GlyphSlot slot = ftFace->glyph;
        bitmap = slot->bitmap.buffer;
        w = static_cast<int>(slot->bitmap.width);
        r = static_cast<int>(slot->bitmap.rows);
        pitch = slot->bitmap.pitch;
        metricWidth = slot->metrics.width;
        metricHeight = slot->metrics.height;
        horiBearingX = slot->metrics.horiBearingX;
        horiBearingY = slot->metrics.horiBearingY;
        advanceX = slot->advance.x;
    }

    int texW = 0, texH = 0;
    const std::vector<uint8_t> image = GlyphImage(bitmap, w, r, pitch, texW, texH);
    CTexture& texture = glyphs[code];
    texture.CreateFromData(image.data(), texW, texH, 8, GL_DEPTH_COMPONENT, false);
    texture.SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    texture.SetSamplerParameter(GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    texture.SetSamplerParameter(GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    texture.SetSamplerParameter(GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

    // 26.6 fixed point to whole pixels; the shift rounds negative values down.
    advance[code] = static_cast<int32_t>(advanceX >> 6);
    bearingX[code] = static_cast<int32_t>(horiBearingX >> 6);
    glyphWidth[code] = static_cast<int32_t>(metricWidth >> 6);
    descent[code] = static_cast<int32_t>((metricHeight - horiBearingY) >> 6);
    bearingY[code] = static_cast<int32_t>(horiBearingY >> 6);
    glyphHeight[code] = static_cast<int32_t>(metricHeight >> 6);
    if (glyphHeight[code] > lineHeight)
        lineHeight = glyphHeight[code];

    float quad[16];
    GlyphQuad(texW, texH, descent[code], quad);
    vbo.AddData(quad, sizeof quad);
}

int TextFont::TextureSideFor(int n)
{
    int side = 1;
    while (side < n)
        side *= 2;
    return side;
}

std::vector<uint8_t> TextFont::GlyphImage(const uint8_t* bitmap, int w, int r, int pitch, int& texW, int& texH)
{
    texW = TextureSideFor(w + 8);
    texH = TextureSideFor(r + 8);
    std::vector<uint8_t> image(static_cast<size_t>(texW) * texH, 0);
    if (!bitmap)
        return image;
    // FreeType's pitch is negative for bitmaps stored bottom row first.
    const int step = pitch != 0 ? std::abs(pitch) : w;
    for (int i = 4; i < r + 4; ++i) {
        const int sourceRow = pitch < 0 ? (i - 4) : (r + 3 - i);
        std::memcpy(&image[static_cast<size_t>(i) * texW + 4], bitmap + static_cast<size_t>(sourceRow) * step,
                    static_cast<size_t>(w));
    }
    return image;
}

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
        x0 = any ? std::min(x0, left) : left;
        x1 = any ? std::max(x1, right) : right;
        y0 = any ? std::min(y0, bottom) : bottom;
        y1 = any ? std::max(y1, top) : top;
        any = true;
    });
    if (!any)
        return {};
    return {static_cast<int>(std::floor(x0)), static_cast<int>(std::floor(y0)), static_cast<int>(std::ceil(x1)),
            static_cast<int>(std::ceil(y1))};
}

glm::mat4 TextFont::GlyphMatrix(const Placement& placement)
{
    glm::mat4 m = glm::translate(glm::mat4(1.0f),
                                 glm::vec3(static_cast<float>(placement.x), static_cast<float>(placement.y), 0.0f));
    m[0] *= placement.scale;
    m[1] *= placement.scale;
    m[2] *= placement.scale;
    return m;
}

void TextFont::Print(std::string_view text, int x, int y, int size)
{
    if (!loaded || !program || !program->Valid())
        return;
    CurrentGLState().BindVertexArray(vao);
    CurrentGLState().Apply(DrawState::Overlay());
    program->SetUniform("sampler0", 0);
    ForEachGlyph(text, x, y, size, [this](const Placement& placement) {
        glyphs[placement.code].Bind(0);
        program->SetUniform("matrices.modelViewMatrix", GlyphMatrix(placement));
        glDrawArrays(GL_TRIANGLE_STRIP, 4 * placement.code, 4);
    });
}

void TextFont::FormatInto(char (&text)[kMaxFormatted + 1], const char* format, va_list args)
{
    if (std::vsnprintf(text, sizeof text, format, args) < 0)
        text[0] = '\0';
}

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
    char text[kMaxFormatted + 1];
    va_list args;
    va_start(args, format);
    FormatInto(text, format, args);
    va_end(args);
    Print(text, x, y, size);
}
