// The font: glyph images and quads, the layout of printed text (with its
// integer truncations), and drawing with the real font and text programs.
#include "render/ShaderProgram.h"
#include "render/TextFont.h"

#include "RenderFixtures.h"

#include "support/Fakes.h"
#include "support/GLContext.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using testsupport::GLTest;
using testsupport::MessageRecorder;
using testsupport::OffscreenTarget;
using Placement = TextFont::Placement;

// Read by gtest when it prints a placement that differs.
std::ostream& operator<<(std::ostream& out, const Placement& p)
{
    // The code is a slot number. Slots below 128 equal their ASCII codes, so they print as the
    // letter itself.
    return out << "'" << char(p.code) << "' at (" << p.x << ", " << p.y << ") x" << p.scale;
}

namespace {

// The drawing tests open this path relative to the working directory, so they depend on where the
// test program is started.
const char* const kFontFile = "resources\\Fonts\\BigSpace.ttf";

// Slots of the hand-made font beyond ASCII: 'Ж' and the box.
constexpr int kZheSlot = 128;
// Both slots follow directly after the 128 ASCII codes, where Load also puts the first extra
// characters it is given.
constexpr int kBoxSlot = 129;

// A font with hand-made metrics and no GL objects, for layout alone.
std::unique_ptr<TextFont> MetricsFont()
{
    // The fields are filled by hand without a call to Load, so tests built on this font need no GL
    // context. A size s draws at scale s / 32, and a line break moves down by s * 30 / 32.
    auto font = std::make_unique<TextFont>();
    font->loadedSize = 32;
    font->lineHeight = 30;
    // 'a': bearing 1, advance 22 -- at size 48 the two truncated steps give
    // 1 + 31 = 32, where one step over the whole advance would give 33.
    font->bearingX['a'] = 1;
    font->advance['a'] = 22;
    font->bearingX['b'] = 3;
    font->advance['b'] = 18;
    font->bearingX[' '] = 0;
    font->advance[' '] = 9;
    font->bearingX[kZheSlot] = 2;
    font->advance[kZheSlot] = 26;
    // Only characters beyond ASCII go through this map; an ASCII character uses its own code as
    // the slot.
    font->slots = {{U'Ж', kZheSlot}};
    font->bearingX[kBoxSlot] = 2;
    font->advance[kBoxSlot] = 20;
    font->replacementSlot = kBoxSlot;
    return font;
}

// The slots `text` draws, in order.
std::vector<int> DrawnSlots(const TextFont& font, const std::string& text)
{
    // Only the slot of each placement is kept. Blanks yield no placement, so they are missing from
    // the result, and size 32 is the loaded size.
    std::vector<int> drawn;
    for (const Placement& p : font.Layout(text, 0, 0, 32))
        drawn.push_back(p.code);
    return drawn;
}

} // namespace

TEST(TextFontGlyphs, ImageIsPaddedToPowersOfTwoWithTheGlyphUprightInItsBorder)
{
    // With four border texels on each side, 24 + 8 is exactly 32 and stays there, while 30 + 8 =
    // 38 has to grow to 64.
    const int w = 24, r = 30;
    std::vector<uint8_t> bitmap(static_cast<size_t>(w) * r);
    // The rows hold 1 to 30 and never 0, so a glyph texel cannot be mistaken for the empty border.
    for (int row = 0; row < r; ++row)
        for (int col = 0; col < w; ++col)
            bitmap[static_cast<size_t>(row) * w + col] = static_cast<uint8_t>(1 + row); // rows told apart

    int texW = 0, texH = 0;
    const std::vector<uint8_t> image = TextFont::GlyphImage(bitmap.data(), w, r, w, texW, texH);
    EXPECT_EQ(texW, 32);
    EXPECT_EQ(texH, 64);
    ASSERT_EQ(image.size(), 32u * 64u);

    auto at = [&](int row, int col) { return int(image[static_cast<size_t>(row) * texW + col]); };
    // The image is turned over: bitmap row i lands at texture row r + 3 - i, so row 0 goes to 33
    // and row 29 to 4. FreeType's usual bitmaps start with the top row, while GL counts texture
    // rows from the bottom.
    EXPECT_EQ(at(r + 3, 4), 1) << "FreeType's top row lands at texture row r + 3";
    EXPECT_EQ(at(4, 4), r) << "its bottom row at texture row 4";
    // Column w + 3 = 27 holds the last glyph column. A row length mixed up between bitmap and
    // texture would shift this value.
    EXPECT_EQ(at(4, w + 3), r);
    // The border: four empty rows below, four empty columns left, the rest empty too.
    for (int col = 0; col < texW; ++col)
        for (int row : {0, 3, r + 4, texH - 1})
            EXPECT_EQ(at(row, col), 0) << row << "," << col;
    // Column w + 4 = 28 is the first one right of the glyph, so this catches a copy that runs one
    // column too far.
    for (int row = 0; row < texH; ++row)
        for (int col : {0, 3, w + 4, texW - 1})
            EXPECT_EQ(at(row, col), 0) << row << "," << col;
}

TEST(TextFontGlyphs, TextureSidesAreTheSmallestPowerOfTwoWithTheBorder)
{
    struct Case { int w, r, texW, texH; };
    // Each side is the size plus 8, rounded up. The cases sit on both sides of a step: 8 + 8 = 16
    // stays 16 but 9 + 8 = 17 gives 32, and 56 + 8 = 64 stays 64 but 57 + 8 = 65 gives 128.
    for (const Case c : {Case{0, 0, 8, 8}, Case{1, 1, 16, 16}, Case{8, 24, 16, 32}, Case{9, 25, 32, 64},
                         Case{56, 57, 64, 128}}) {
        // The extra byte keeps the vector from being empty in the 0 by 0 case, so data() still
        // points at real storage.
        const std::vector<uint8_t> bitmap(static_cast<size_t>(c.w) * c.r + 1, 255);
        int texW = 0, texH = 0;
        TextFont::GlyphImage(bitmap.data(), c.w, c.r, c.w, texW, texH);
        EXPECT_EQ(texW, c.texW) << c.w;
        EXPECT_EQ(texH, c.texH) << c.r;
    }
}

TEST(TextFontGlyphs, QuadCoversTheTextureAndHangsByTheDescent)
{
    float quad[16];
    TextFont::GlyphQuad(32, 64, 7, quad);
    // Each vertex is x, y, u, v, in the order top left, bottom left, top right, bottom right, as a
    // triangle strip needs. The descent of 7 lowers the whole quad, so it spans -7 to 64 - 7 = 57,
    // and v = 1 at the top matches the upright image.
    const float expected[16] = {0, 57, 0, 1, 0, -7, 0, 0, 32, 57, 1, 1, 32, -7, 1, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(quad[i], expected[i]) << "float " << i;
}

TEST(TextFontLayout, LoadedSizeAndMinusOneDrawAtScaleOneAndSixtyFourDoubles)
{
    auto font = MetricsFont();
    // The pen starts at 100. 'a' is placed at 100 + 1 and leaves the pen at 101 + 21 = 122, so 'b'
    // with its bearing of 3 lands at 125.
    const std::vector<Placement> atLoaded = {{'a', 101, 50, 1.0f}, {'b', 125, 50, 1.0f}};
    EXPECT_EQ(font->Layout("ab", 100, 50, -1), atLoaded);
    EXPECT_EQ(font->Layout("ab", 100, 50, 32), atLoaded);
    // At scale 2 the steps are 2, 42 and 6, which gives 100 + 2 = 102 for 'a' and 102 + 42 + 6 =
    // 150 for 'b'.
    const std::vector<Placement> doubled = {{'a', 102, 50, 2.0f}, {'b', 150, 50, 2.0f}};
    EXPECT_EQ(font->Layout("ab", 100, 50, 64), doubled);
}

TEST(TextFontLayout, BearingAndRestOfTheAdvanceAreTruncatedSeparately)
{
    auto font = MetricsFont();
    // size 48: 'a' at 0 + 48*1/32 = 1, then + 48*21/32 = 31 -> 32; 'b' at 32 + 48*3/32 = 36.
    const std::vector<Placement> expected = {{'a', 1, 0, 1.5f}, {'b', 36, 0, 1.5f}};
    // The bearing of 'b' is cut from 4.5 to 4. Advancing by 'a' in a single step would put 'b' at
    // 33 + 4 = 37 instead of 36, so merging the two steps fails here.
    EXPECT_EQ(font->Layout("ab", 0, 0, 48), expected);
}

TEST(TextFontLayout, BlanksAdvanceWithoutDrawingAndLineBreaksReturnToX)
{
    auto font = MetricsFont();
    // The first 'a' leaves the pen at 10 + 22 = 32, the blank takes it to 41, and the second 'a'
    // adds its bearing of 1.
    const std::vector<Placement> spaced = {{'a', 11, 0, 1.0f}, {'a', 42, 0, 1.0f}};
    EXPECT_EQ(font->Layout("a a", 10, 0, 32), spaced) << "the blank advances 9";

    // y grows upwards, so the second line is at 200 - 30 = 170, and its pen starts again at 10
    // rather than where the first line ended.
    const std::vector<Placement> twoLines = {
        {'a', 11, 200, 1.0f}, {'b', 35, 200, 1.0f}, {'a', 11, 170, 1.0f}, {'b', 35, 170, 1.0f}};
    EXPECT_EQ(font->Layout("ab\nab", 10, 200, 32), twoLines);
    // Size 48: down by 48 * 30 / 32 = 45.
    EXPECT_EQ(font->Layout("a\na", 0, 100, 48).back().y, 55);
}

TEST(TextFontLayout, EveryCharacterDrawsOneGlyphItsOwnOrTheBox)
{
    auto font = MetricsFont();
    EXPECT_TRUE(font->Layout("", 0, 0, 32).empty());
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> slots;
    };
    const int a = 'a', b = 'b';
    // A whole sequence the font lacks gives one box, while each byte that fits no sequence gives a
    // box of its own. The blank before 'b' is also needed by the compiler: 'b' is a hex digit and
    // would otherwise be read as part of the escape. Being a blank, it adds no slot.
    const Case cases[] = {
        {"a glyph beyond ASCII", "a\xD0\x96 b", {a, kZheSlot, b}},
        {"a character the font lacks", "a\xE4\xB8\xAD b", {a, kBoxSlot, b}},
        {"bytes that are not UTF-8", "a\xE9\xFF b", {a, kBoxSlot, kBoxSlot, b}},
        {"a sequence cut short", "ab\xD0", {a, b, kBoxSlot}},
        {"an overlong form", "\xC0\xAF b", {kBoxSlot, kBoxSlot, b}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DrawnSlots(*font, c.text), c.slots);
    }
    // The box advances as a glyph does.
    EXPECT_EQ(font->Layout("\xFF a", 0, 0, 32).back(), (Placement{'a', 20 + 9 + 1, 0, 1.0f}));

    // Before a box is made, what would need it is left out.
    font->replacementSlot = -1;
    EXPECT_EQ(DrawnSlots(*font, "a\xFF b"), (std::vector<int>{a, b}));
}

TEST(TextFontLayout, ReachIsTheRightEdgeOfTheLastGlyphsImageWithItsBorder)
{
    auto font = MetricsFont();
    // Reach needs image widths, which MetricsFont does not set. These are the widths without the
    // border; the texture border adds 4 + 4 columns.
    font->glyphWidth['a'] = 16;
    font->glyphWidth['b'] = 14;
    EXPECT_EQ(font->Reach("", 32), 0);
    // 'b' at 25 (1 + 21 + 3), its image 14 + 8 wide.
    EXPECT_EQ(font->Reach("ab", 32), 25 + 22);
    // Size 48: 'b' at 36 (see above), 22 * 1.5 = 33 wide.
    EXPECT_EQ(font->Reach("ab", 48), 36 + 33);
    EXPECT_EQ(font->Reach("ab ", 32), font->Reach("ab", 32)) << "a blank reaches nothing";
}

TEST(TextFontLayout, GlyphMatrixMovesToThePlaceAndScalesUniformly)
{
    // The scale applies before the move: 30 + 2 * 16 = 62 and 40 - 2 * 7 = 26. The other order
    // would give 92 and 66.
    const glm::mat4 m = TextFont::GlyphMatrix(Placement{'a', 30, 40, 2.0f});
    const glm::vec4 corner = m * glm::vec4(16.0f, -7.0f, 0.0f, 1.0f);
    EXPECT_EQ(corner, glm::vec4(62.0f, 26.0f, 0.0f, 1.0f));
}

class TextFontDrawing : public GLTest {
protected:
    void SetUp() override
    {
        // A fatal assertion returns only from the function it stands in, so a failure in the base
        // class has to be asked for afterwards.
        GLTest::SetUp();
        if (HasFatalFailure())
            return; // no context: nothing below can run
        outline = rendertest::BuiltGameProgram("textOutlineShader");
    }

    // Prints `text` at (x, y) on a cleared black target, with the outline program.
    std::vector<uint8_t> Draw(TextFont& font, const std::string& text, int x, int y, int size, float outlineWidth,
                              OffscreenTarget& target)
    {
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // This binds the program for the uniforms below. Print works with font.program, so the
        // tests set that to this same outline program before they call Draw.
        outline->Use();
        // One unit is one pixel with the origin at the lower left, so the positions given to Print
        // can be compared directly with pixel columns.
        outline->SetUniform("matrices.projMatrix",
                            glm::ortho(0.0f, float(target.width), 0.0f, float(target.height)));
        // The fill is pure green and the outline pure red, so tests can tell them apart by
        // channel.
        outline->SetUniform("vColour", glm::vec4(0, 1, 0, 1));
        outline->SetUniform("outlineColor", glm::vec4(1, 0, 0, 1));
        outline->SetUniform("outlineWidth", outlineWidth);
        outline->SetUniform("quality", 8);
        // Print may first add glyphs the text needs, so a Draw call can change the font's slots
        // and its vertex buffer.
        font.Print(text, x, y, size);
        return target.ReadPixels();
    }

    MessageRecorder messages;
    // The fixture owns the program and fonts get only a raw pointer to it. Fonts are local to each
    // test body, so they are gone before it is.
    std::unique_ptr<ShaderProgram> outline;
};

TEST_F(TextFontDrawing, LoadsTheGameFontWithGlyphsForEveryCodeBelow128)
{
    TextFont font;
    ASSERT_TRUE(font.Load(kFontFile));
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_TRUE(font.loaded);
    EXPECT_EQ(font.loadedSize, 32);
    EXPECT_EQ(font.ftFace, nullptr) << "FreeType is done with after loading";
    EXPECT_GT(font.lineHeight, 15);
    EXPECT_GT(font.advance['W'], font.advance['i']);
    EXPECT_GT(font.advance[' '], 0);
    EXPECT_GT(font.descent['g'], 0) << "g hangs below the baseline";
    for (int code = 0; code < TextFont::kLoadedCodes; ++code) {
        const CTexture& glyph = font.glyphs[code];
        EXPECT_NE(glyph.texture, 0u) << code;
        EXPECT_GE(glyph.width, font.glyphWidth[code] + 8) << code;
        // A power of two has a single bit set, so clearing its lowest bit leaves 0: 32 & 31 is 0,
        // but 40 & 39 is 32.
        EXPECT_EQ(glyph.width & (glyph.width - 1), 0) << code;
        EXPECT_EQ(glyph.height & (glyph.height - 1), 0) << code;
    }
    // Load was given no extra characters, so a slot past the ASCII codes still has GL's name for
    // no texture.
    EXPECT_EQ(font.glyphs[200].texture, 0u);
    EXPECT_EQ(font.lineHeight, *std::max_element(font.glyphHeight, font.glyphHeight + 128));

    // The quad of code c is vertices 4c to 4c + 3 of the shared buffer.
    EXPECT_TRUE(font.vbo.uploaded);
    glBindBuffer(GL_ARRAY_BUFFER, font.vbo.buffer);
    GLint64 size = 0;
    glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
    // That is 128 glyphs of four vertices, each vertex being four floats or 16 bytes: 8192 bytes.
    EXPECT_EQ(size, 128 * 4 * 16);
    for (int code : {int('A'), int('g'), int(' '), 127}) {
        float stored[16], expected[16];
        // A quad takes 4 * 16 = 64 bytes, so the one for 'A', code 65, starts at byte 4160.
        glGetBufferSubData(GL_ARRAY_BUFFER, code * 64, sizeof stored, stored);
        TextFont::GlyphQuad(font.glyphs[code].width, font.glyphs[code].height, font.descent[code], expected);
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(stored[i], expected[i]) << "code " << code << ", float " << i;
    }
}

TEST_F(TextFontDrawing, LoadRendersTheCharactersItIsGivenAndPrintTheRestOnFirstUse)
{
    ASSERT_TRUE(outline->Valid());
    TextFont font;
    // The repeated character and the plain 'a', which ASCII already covers, must not take further
    // slots: 128 + 2 = 130.
    ASSERT_TRUE(font.Load(kFontFile, U"\u00e4\u0416a\u00e4"));
    font.program = outline.get();
    // ASCII, then 'ä' and 'Ж' once each; no box until something needs it.
    EXPECT_EQ(font.slotsUsed, 130);
    EXPECT_EQ(font.replacementSlot, -1);
    // Which of the two gets 128 is left open, so the checks below compare only the smaller and the
    // larger slot.
    const int umlaut = font.SlotOf(U'\u00e4'), zhe = font.SlotOf(U'\u0416');
    EXPECT_EQ(std::min(umlaut, zhe), 128);
    EXPECT_EQ(std::max(umlaut, zhe), 129);
    EXPECT_GT(font.advance[zhe], font.advance['i']);
    EXPECT_EQ(font.SlotOf(U'\u03a9'), -1) << "Omega was not asked for";
    EXPECT_EQ(font.ftFace, nullptr);

    // The buffer name is read from the font at each call, so the size is right even if printing
    // has put a new buffer in its place.
    auto bufferSize = [&] {
        glBindBuffer(GL_ARRAY_BUFFER, font.vbo.buffer);
        GLint64 size = 0;
        glGetBufferParameteri64v(GL_ARRAY_BUFFER, GL_BUFFER_SIZE, &size);
        return size;
    };
    EXPECT_EQ(bufferSize(), 130 * 64);

    // Printing Omega, a character the font lacks and a broken byte adds
    // Omega's glyph and the box: each of the three shows.
    OffscreenTarget target(200, 60);
    // The lacking character and the broken byte share one box, so three visible marks add only two
    // slots, 130 + 2 = 132.
    const std::vector<uint8_t> pixels = Draw(font, "\u03a9 \u4e2d \xFF", 10, 15, 32, 0.02f, target);
    EXPECT_EQ(font.slotsUsed, 132);
    EXPECT_GE(font.SlotOf(U'\u03a9'), 130);
    EXPECT_GE(font.replacementSlot, 130);
    // The lacking character is now recorded under the box's slot, unlike one not yet tried, for
    // which SlotOf gave -1.
    EXPECT_EQ(font.SlotOf(U'\u4e2d'), font.replacementSlot);
    EXPECT_EQ(bufferSize(), 132 * 64);
    EXPECT_EQ(font.ftFace, nullptr) << "the font is closed again";
    const std::vector<Placement> placed = font.Layout("\u03a9 \u4e2d \xFF", 10, 15, 32);
    ASSERT_EQ(placed.size(), 3u);
    for (size_t i = 0; i < placed.size(); ++i) {
        // Each glyph is searched from its own place up to the next one's, and the last up to the
        // target's edge. The blank in between adds no lit pixels.
        const int left = placed[i].x, right = i + 1 < placed.size() ? placed[i + 1].x : target.width;
        int lit = 0;
        for (int y = 0; y < target.height; ++y)
            for (int x = left; x < right; ++x)
                lit += pixels[(static_cast<size_t>(y) * target.width + x) * 4 + 1] > 128 ? 1 : 0;
        EXPECT_GT(lit, 20) << "glyph " << i << " shows nothing";
    }

    // What is ready draws without adding more.
    Draw(font, "\u03a9\u0416\u4e2d", 10, 15, 32, 0.02f, target);
    EXPECT_EQ(font.slotsUsed, 132);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(TextFontDrawing, MissingFontIsReportedAndPrintsNothing)
{
    TextFont font;
    EXPECT_FALSE(font.Load("resources\\Fonts\\NoSuchFont.ttf"));
    // This has to be a fatal check, because the lines below index the first message.
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].caption, "Error");
    EXPECT_EQ(messages.messages[0].text, "Cannot load font\nresources\\Fonts\\NoSuchFont.ttf\n");
    EXPECT_FALSE(font.loaded);

    // With a program set, the failed load is what keeps Print from drawing, not a missing program.
    font.program = outline.get();
    OffscreenTarget target(64, 64);
    // Blending is switched on as a probe: if Print went on to change the blend state and left it
    // off, the check after Draw would show it.
    glEnable(GL_BLEND);
    const std::vector<uint8_t> pixels = Draw(font, "Hi", 10, 20, 32, 0.02f, target);
    EXPECT_TRUE(glIsEnabled(GL_BLEND)) << "print before a load touches no GL state";
    glDisable(GL_BLEND);
    // Alpha is left out of the sum because the clear sets it to 1 everywhere.
    for (size_t i = 0; i < pixels.size(); i += 4)
        ASSERT_EQ(pixels[i] + pixels[i + 1] + pixels[i + 2], 0) << "pixel " << i / 4;
}

TEST_F(TextFontDrawing, PrintFillsTheGlyphWithTheColourInsideAnOutline)
{
    ASSERT_TRUE(outline->Valid());
    TextFont font;
    ASSERT_TRUE(font.Load(kFontFile));
    font.program = outline.get();
    OffscreenTarget target(160, 80);

    // Red and green are enough to sort the pixels, since neither text colour nor the background
    // contains blue.
    auto count = [](const std::vector<uint8_t>& pixels, auto predicate) {
        int n = 0;
        for (size_t i = 0; i < pixels.size(); i += 4)
            n += predicate(pixels[i], pixels[i + 1]) ? 1 : 0;
        return n;
    };
    // The gap between the two limits leaves blended edge pixels in neither group.
    auto fill = [](int r, int g) { return g > 200 && r < 60; };
    auto rim = [](int r, int g) { return r > 200 && g < 60; };

    // The two pictures differ only in outline width, so a difference in their red counts comes
    // from the outline.
    const std::vector<uint8_t> thin = Draw(font, "HH", 10, 20, 64, 0.01f, target);
    const std::vector<uint8_t> wide = Draw(font, "HH", 10, 20, 64, 0.04f, target);
    EXPECT_GT(count(thin, fill), 300) << "the fill colour shows";
    EXPECT_GT(count(wide, rim), 0) << "the outline colour shows";
    EXPECT_GT(count(wide, rim), count(thin, rim) + 100) << "a larger width gives a wider outline";

    // Nothing left of the first glyph's quad, nothing below its descent.
    int leftmostLit = target.width;
    // The wide outline is searched because it spreads farthest from the glyph. The counts above
    // already show that something is lit; on an empty picture the start value would pass
    // unnoticed.
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x)
            if (wide[(static_cast<size_t>(y) * target.width + x) * 4 + 1] > 0 ||
                wide[(static_cast<size_t>(y) * target.width + x) * 4] > 0)
                leftmostLit = std::min(leftmostLit, x);
    EXPECT_GE(leftmostLit, 10);

    const std::vector<uint8_t> empty = Draw(font, "", 10, 20, 64, 0.04f, target);
    EXPECT_EQ(count(empty, [](int r, int g) { return r + g > 0; }), 0);
}

TEST(TextFontFormat, FormatsLikePrintfAndCutsAfter511Characters)
{
    EXPECT_EQ(TextFont::Format("Coins: %d", 7), "Coins: 7");
    const std::string longText(2000, 'x');
    EXPECT_EQ(TextFont::Format("%s", longText.c_str()), std::string(511, 'x'));
    // "ab" and 509 characters make exactly 511, so the 'c' after them is the first one cut.
    EXPECT_EQ(TextFont::Format("ab%sc", std::string(509, 'y').c_str()), "ab" + std::string(509, 'y'));

    // A cut through a character drops all of it, so no broken sequence is left to show.
    std::string accents;
    for (int i = 0; i < 300; ++i)
        accents += "\xC3\xA9";
    // The text is 600 bytes long. Byte 511 would be the first half of the 256th character, so the
    // result ends after 255 whole ones, at 510 bytes.
    EXPECT_EQ(TextFont::Format("%s", accents.c_str()), accents.substr(0, 510));
    // The leading 'a' shifts the characters by one byte, so 1 + 510 = 511 ends on a whole
    // character and nothing more is dropped.
    EXPECT_EQ(TextFont::Format("a%s", accents.c_str()), "a" + accents.substr(0, 510));
}
