// Images decoded with FreeImage and uploaded as they are held (bottom row first,
// rows padded to 4 bytes), textures made from memory, and the cube map's faces.
#include "render/CTexture.h"
#include "render/CubeMapTexture.h"
#include "render/MipmapChain.h"
#include "render/ShaderProgram.h"

#include "RenderFixtures.h"
#include "support/Fakes.h"
#include "support/GLContext.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

using rendertest::Rgba;
using rendertest::TempFolder;
using rendertest::WriteImage;

// Reads the texture bound to the target on the active unit, so the caller binds it first. Width
// and height must be those of the level: GL writes the whole level, whatever the size of the
// vector.
std::vector<Rgba> ReadLevel(GLenum target, int level, int width, int height)
{
    std::vector<Rgba> pixels(static_cast<size_t>(width) * height);
    glGetTexImage(target, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

// Reading back gives the bottom row first, while the expected pictures are written top row first.
// Rows are copied from the last to the first: for 3 x 2 pixels, elements 3 to 5 come first, then 0
// to 2.
std::vector<Rgba> TopFirst(const std::vector<Rgba>& bottomFirst, int width, int height)
{
    std::vector<Rgba> out;
    for (int y = height - 1; y >= 0; --y)
        out.insert(out.end(), bottomFirst.begin() + y * width, bottomFirst.begin() + (y + 1) * width);
    return out;
}

// Gives each test its own folder for image files and a recorder whose messages show which error
// boxes a load raised.
class TextureGL : public testsupport::GLTest {
protected:

    // What a shader sees: every texel fetched and drawn one pixel each (so the
    // swizzle of one-channel textures shows), top row first.
    std::vector<Rgba> Sampled(const CTexture& texture)
    {
        // Built on the first call and kept, so a test that samples several textures in a loop
        // compiles the program once, and a test that samples none never does.
        if (!fetch.Valid()) {
            rendertest::BuildProgram(
                folder, fetch, "fetch",
                "#version 430\nvoid main() {\n"
                "  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);\n"
                "  gl_Position = vec4(p, 0.0, 1.0);\n}\n",
                "#version 430\nuniform sampler2D sampler0;\nout vec4 colour;\n"
                "void main() { colour = texelFetch(sampler0, ivec2(gl_FragCoord.xy), 0); }\n");
            glGenVertexArrays(1, &emptyVao);
        }
        // The target has the size of the texture, so gl_FragCoord, cut to whole numbers, names
        // exactly one texel for each pixel. With another size the fetch would miss texels or run
        // outside the image.
        testsupport::OffscreenTarget target(texture.width, texture.height);
        fetch.Use();
        fetch.SetUniform("sampler0", 0);
        texture.Bind(0);
        // The vertex shader makes its corners from gl_VertexID and reads no attributes, but a core
        // profile still refuses to draw without a vertex array bound.
        glBindVertexArray(emptyVao);
        // Texels as they are: no depth test, and no blending left on by a
        // test before this one in the same process.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        // The corners are (-1, -1), (3, -1) and (-1, 3), one triangle that covers the whole clip
        // square, so every pixel of the target is written.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        const std::vector<uint8_t> bytes = target.ReadPixels();
        std::vector<Rgba> pixels(bytes.size() / 4);
        std::memcpy(pixels.data(), bytes.data(), bytes.size());
        return TopFirst(pixels, texture.width, texture.height);
    }

    TempFolder folder;
    testsupport::MessageRecorder recorder;
    ShaderProgram fetch;
    GLuint emptyVao = 0;
};

TEST_F(TextureGL, LoadsImagesAsFreeImageHoldsThem)
{
    // Besides the pixels, a case names the bits GL should report for the stored alpha and green
    // channels. No alpha bits means the file had no alpha channel, and no green bits means it is
    // held as one channel.
    struct Case {
        const char* file;
        FREE_IMAGE_FORMAT format;
        int bits, width, height;
        std::vector<Rgba> pixels; // top row first
        std::vector<Rgba> seen;   // what a shader samples; empty means the same
        int tolerance;
        GLint alphaBits, greenBits;
    };
    const Rgba wine{200, 40, 90, 255};
    // JPEG loses detail even on a flat colour, hence the tolerance of 6; the PNG cases must match
    // exactly. The grey case gives its values in red alone, and the shader must see them in all
    // three colours with full alpha.
    const Case cases[] = {
        {"photo.jpg", FIF_JPEG, 24, 5, 3, std::vector<Rgba>(15, wine), {}, 6, 0, 8},
        {"alpha.png", FIF_PNG, 32, 2, 2,
         {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0}, {10, 20, 30, 40}}, {}, 0, 8, 8},
        // Three pixels of three bytes make rows of 9 bytes, padded to 12.
        {"odd.png", FIF_PNG, 24, 3, 2,
         {{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {250, 0, 0, 255}, {0, 250, 0, 255}, {0, 0, 250, 255}},
         {}, 0, 0, 8},
        {"grey.png", FIF_PNG, 8, 3, 2,
         {{0, 0, 0, 0}, {60, 0, 0, 0}, {120, 0, 0, 0}, {180, 0, 0, 0}, {240, 0, 0, 0}, {255, 0, 0, 0}},
         {{0, 0, 0, 255}, {60, 60, 60, 255}, {120, 120, 120, 255},
          {180, 180, 180, 255}, {240, 240, 240, 255}, {255, 255, 255, 255}},
         0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // The same file is written through its native path and loaded through its game path. The
        // quality flag has a meaning for JPEG only, so the other formats get 0.
        ASSERT_TRUE(WriteImage(folder.Native(c.file), c.width, c.height, c.bits, c.pixels, c.format,
                               c.format == FIF_JPEG ? JPEG_QUALITYSUPERB : 0));
        CTexture texture;
        ASSERT_TRUE(texture.Load(folder.Game(c.file)));
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.bpp, c.bits);
        EXPECT_EQ(texture.path, folder.Game(c.file));
        EXPECT_TRUE(texture.mipmaps);

        // Load leaves its texture bound, and the level queries below rely on that, since they ask
        // about whatever is bound to GL_TEXTURE_2D.
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        EXPECT_EQ(static_cast<GLuint>(bound), texture.texture);
        GLint alphaBits = -1, greenBits = -1, levelOneWidth = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_ALPHA_SIZE, &alphaBits);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_GREEN_SIZE, &greenBits);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
        EXPECT_EQ(alphaBits, c.alphaBits);
        EXPECT_EQ(greenBits, c.greenBits);
        // Each mipmap level halves the width, rounding down but not below 1: 5 gives 2, and 3 and
        // 2 both give 1. A texture without mipmaps would report 0 here.
        EXPECT_EQ(levelOneWidth, std::max(1, c.width / 2));

        const std::vector<Rgba> expected = c.seen.empty() ? c.pixels : c.seen;
        const std::vector<Rgba> seen = Sampled(texture);
        // Stops the test on a wrong size, as the loop indexes both vectors by the same number.
        ASSERT_EQ(seen.size(), expected.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_NEAR(seen[i].r, expected[i].r, c.tolerance) << "pixel " << i;
            EXPECT_NEAR(seen[i].g, expected[i].g, c.tolerance) << "pixel " << i;
            EXPECT_NEAR(seen[i].b, expected[i].b, c.tolerance) << "pixel " << i;
            // Alpha has no tolerance, even for the JPEG: a texture without an alpha channel
            // samples as fully opaque, which is exactly 255.
            EXPECT_EQ(seen[i].a, expected[i].a) << "pixel " << i;
        }
    }
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(TextureGL, MipmapsMadeOnTheCpuMatchTheDrivers)
{
    // Noise, so that every rounding shows; odd and one-pixel sizes take the
    // bilinear path instead of plain 2 x 2 means.
    struct Case {
        int width, height, channels;
        GLint internalFormat;
        GLenum format;
    };
    const Case cases[] = {
        {8, 8, 4, GL_RGBA, GL_RGBA}, {16, 4, 3, GL_RGB, GL_BGR}, {5, 3, 3, GL_RGB, GL_RGB},
        {7, 1, 4, GL_RGBA, GL_BGRA}, {1, 6, 1, GL_R8, GL_RED},  {9, 11, 1, GL_R8, GL_RED},
    };
    // Collected over every case, level and byte, and judged once at the end.
    int worst = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " x " << c.channels);
        // The upload below uses GL's default unpack alignment of 4, so each row has to be padded
        // to match. A row of 5 pixels with 3 channels has 15 bytes and takes 16, which makes 48
        // bytes for 3 rows.
        std::vector<uint8_t> base(MipmapChain::RowBytes(c.width, c.channels) * c.height);
        // The product's middle bits serve as noise that is the same on every run: byte 0 is 0, and
        // byte 1 is 2654435761 >> 13 = 324027, whose low eight bits are 187.
        for (size_t i = 0; i < base.size(); ++i)
            base[i] = static_cast<uint8_t>((i * 2654435761u) >> 13);
        const MipmapChain chain(base.data(), c.width, c.height, c.channels);

        GLuint texture = 0;
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, c.internalFormat, c.width, c.height, 0, c.format, GL_UNSIGNED_BYTE,
                     base.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        GLint levels = 0;
        // Counts the levels the driver made beyond the base. A level that does not exist reports
        // width 0, which ends the loop: 8 x 8 gives widths 4, 2, 1 and then 0, so 3 levels.
        for (GLint width = 1; width > 0;) {
            glGetTexLevelParameteriv(GL_TEXTURE_2D, levels + 1, GL_TEXTURE_WIDTH, &width);
            levels += width > 0 ? 1 : 0;
        }
        ASSERT_EQ(static_cast<size_t>(levels), chain.levels.size());
        // The chain leaves out the base image, so its entry 0 is compared with GL level 1, and so
        // on.
        for (size_t level = 0; level < chain.levels.size(); ++level) {
            const MipmapChain::Level& made = chain.levels[level];
            GLint width = 0, height = 0;
            glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level + 1), GL_TEXTURE_WIDTH, &width);
            glGetTexLevelParameteriv(GL_TEXTURE_2D, static_cast<GLint>(level + 1), GL_TEXTURE_HEIGHT, &height);
            ASSERT_EQ(width, made.width);
            ASSERT_EQ(height, made.height);
            // GL pads the rows it writes to 4 bytes as well, and the sizes checked just above make
            // sure that this buffer, as long as the chain's own, can hold the level.
            std::vector<uint8_t> driver(made.bytes.size());
            glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level + 1), c.format, GL_UNSIGNED_BYTE, driver.data());
            for (int y = 0; y < made.height; ++y)
                for (int x = 0; x < made.width * c.channels; ++x) {
                    // Here x counts bytes, not pixels. The padding at the end of a row is skipped,
                    // as GL leaves those bytes alone and they say nothing about the filter.
                    const size_t at = MipmapChain::RowBytes(made.width, c.channels) * y + x;
                    worst = std::max(worst, std::abs(driver[at] - made.bytes[at]));
                }
        }
        glDeleteTextures(1, &texture);
    }
    // Identical, not merely close: the chain rounds as llvmpipe's filter does,
    // so the textures and every picture drawn with them stay as they were.
    EXPECT_EQ(worst, 0);
}

TEST_F(TextureGL, MissingFileGivesOneBox)
{
    CTexture texture;
    const std::string name = folder.Game("absent.png");
    EXPECT_FALSE(texture.Load(name));
    // A failed load leaves no texture name and no path, so an owner can tell from either that
    // nothing was loaded.
    EXPECT_EQ(texture.texture, 0u);
    EXPECT_TRUE(texture.path.empty());
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0].caption, "Error");
    EXPECT_EQ(recorder.messages[0].text, "Cannot load image\n" + name + "\n");
    EXPECT_EQ(recorder.messages[0].icon, platform::MessageIcon::Error);
    // Owners still set their sampler state on a texture that failed (the road
    // does); that must not raise a GL error, which the fixture checks.
    texture.SetSamplerParameter(GL_TEXTURE_WRAP_S, GL_REPEAT);
}

TEST_F(TextureGL, UnknownTypeFailsQuietly)
{
    // Neither the name, which has no extension, nor the contents point to an image format. Unlike
    // a missing file, this returns false without a box.
    folder.Write("mystery", "not an image at all");
    CTexture texture;
    EXPECT_FALSE(texture.Load(folder.Game("mystery")));
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(TextureGL, TruncatedJpegWarningIsReported)
{
    // Noise compresses badly, which keeps the file long enough for a cut at half its length to
    // fall in the image data and not in the headers. The casts keep the low byte: 7 * 37 = 259
    // becomes 3.
    std::vector<Rgba> noise(64 * 64);
    for (size_t i = 0; i < noise.size(); ++i)
        noise[i] = Rgba{uint8_t(i * 37), uint8_t(i * 11), uint8_t(i * 101), 255};
    ASSERT_TRUE(WriteImage(folder.Native("whole.jpg"), 64, 64, 24, noise, FIF_JPEG));
    const std::string bytes = rendertest::ReadText(folder.Native("whole.jpg"));
    folder.Write("cut.jpg", bytes.substr(0, bytes.size() / 2));

    CTexture texture;
    // Only the load runs under the capture, so what is searched below was written by it. The
    // warning must name both the library and the file, and must not open a box.
    testing::internal::CaptureStderr();
    const bool loaded = texture.Load(folder.Game("cut.jpg"));
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(loaded); // the decoder fills the rest with grey
    EXPECT_NE(errors.find("FreeImage"), std::string::npos) << errors;
    EXPECT_NE(errors.find(folder.Game("cut.jpg")), std::string::npos) << errors;
    EXPECT_TRUE(recorder.messages.empty());
}

TEST_F(TextureGL, OneChannelDataFromMemory)
{
    // Glyph-like: 8 columns, 4 rows, coverage in red whatever format name the caller used.
    std::vector<uint8_t> coverage(32);
    // The values 0, 8, 16 up to 248 are all different, so a swapped row or column shows.
    for (size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = static_cast<uint8_t>(i * 8);
    for (GLenum format : {GLenum(GL_DEPTH_COMPONENT), GLenum(GL_RED)}) {
        SCOPED_TRACE(format);
        // A setting other than the default, so that an upload which changes it and fails to
        // restore it is noticed.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        CTexture glyph;
        glyph.CreateFromData(coverage.data(), 8, 4, 8, format, false);
        GLint alignment = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        EXPECT_EQ(alignment, 1); // the caller's setting is put back
        // Back to GL's default, which uploads with padded rows count on; the setting belongs to
        // the context and would outlast this test.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);

        EXPECT_FALSE(glyph.mipmaps);
        EXPECT_TRUE(glyph.path.empty());
        EXPECT_EQ(glyph.bpp, 8);
        EXPECT_NE(glyph.sampler, 0u);
        GLint levelOneWidth = -1;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 1, GL_TEXTURE_WIDTH, &levelOneWidth);
        // Width 0 means there is no level 1, so no mipmaps were made.
        EXPECT_EQ(levelOneWidth, 0);
        GLint internalFormat = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &internalFormat);
        EXPECT_EQ(internalFormat, GL_R8);

        // The filter is read back from the sampler object, not from the texture: that is where the
        // setting has to arrive.
        glyph.SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        GLint minFilter = 0;
        glGetSamplerParameteriv(glyph.sampler, GL_TEXTURE_MIN_FILTER, &minFilter);
        EXPECT_EQ(minFilter, GL_LINEAR);

        const std::vector<Rgba> seen = Sampled(glyph); // top row first
        // The first row in memory is the bottom one, hence 3 - y: the value 8 at column 1 of row 0
        // is expected in seen[3 * 8 + 1]. Green and blue stay 0, unlike for a grey image file.
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 8; ++x)
                EXPECT_EQ(seen[static_cast<size_t>(3 - y) * 8 + x], (Rgba{coverage[y * 8 + x], 0, 0, 255}));
    }
}

TEST_F(TextureGL, ColourDataFromMemoryKeepsByteOrder)
{
    // Blue, green and red, then one byte that only pads the row to 4. It must not turn up as
    // alpha, which reads as 255.
    const uint8_t bgr[4] = {10, 20, 30, 0};
    CTexture texture;
    texture.CreateFromData(bgr, 1, 1, 24, GL_BGR, false);
    EXPECT_EQ(ReadLevel(GL_TEXTURE_2D, 0, 1, 1)[0], (Rgba{30, 20, 10, 255}));
}

TEST_F(TextureGL, CubeMapLeavesUnfitFacesBlack)
{
    const Rgba colours[6] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255},
                             {255, 255, 0, 255}, {0, 255, 255, 255}, {255, 0, 255, 128}};
    const char* names[6] = {"rt.png", "lf.png", "up.png", "dn.png", "bk.png", "ft.png"};
    // Faces of 3 x 3 pixels (rows need padding); "up" is missing, "bk" is larger
    // and "ft" has an alpha channel (not all opaque, or the PNG would drop it).
    for (int i = 0; i < 6; ++i) {
        if (i == 2)
            continue;
        // The back face is 4 x 4 and the front face has 32 bits, so each is unfit for one reason
        // only.
        const int size = i == 4 ? 4 : 3;
        const int bits = i == 5 ? 32 : 24;
        ASSERT_TRUE(WriteImage(folder.Native(names[i]), size, size, bits,
                               std::vector<Rgba>(static_cast<size_t>(size) * size, colours[i]), FIF_PNG));
    }
    CubeMapTexture cube;
    cube.Create(folder.Game(names[0]), folder.Game(names[1]), folder.Game(names[2]), folder.Game(names[3]),
                folder.Game(names[4]), folder.Game(names[5]));

    // One box for each unfit face, in the order of the faces: missing, too large, with alpha.
    ASSERT_EQ(recorder.messages.size(), 3u);
    EXPECT_EQ(recorder.messages[0].text, "Cannot load image\n" + folder.Game(names[2]) + "\n");
    EXPECT_NE(recorder.messages[1].text.find(folder.Game(names[4])), std::string::npos);
    EXPECT_NE(recorder.messages[2].text.find(folder.Game(names[5])), std::string::npos);
    for (const auto& message : recorder.messages)
        EXPECT_EQ(message.caption, "Error");

    cube.Bind(10);
    // The two binding queries answer for the active unit, so they are right only because Bind also
    // makes unit 10 active.
    GLint active = 0, bound = 0, sampler = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    glGetIntegerv(GL_TEXTURE_BINDING_CUBE_MAP, &bound);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    EXPECT_EQ(active, GL_TEXTURE10);
    EXPECT_EQ(static_cast<GLuint>(bound), cube.texture);
    EXPECT_EQ(static_cast<GLuint>(sampler), cube.sampler);
    GLint wrapR = 0;
    glGetSamplerParameteriv(cube.sampler, GL_TEXTURE_WRAP_R, &wrapR);
    EXPECT_EQ(wrapR, GL_CLAMP_TO_EDGE);

    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        const GLenum target = GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(i);
        GLint width = 0;
        glGetTexLevelParameteriv(target, 0, GL_TEXTURE_WIDTH, &width);
        // Unfit faces have storage too. A cube map can be sampled only when all six faces have the
        // same size and format.
        EXPECT_EQ(width, 3);
        const bool fits = i != 2 && i != 4 && i != 5;
        const Rgba expected = fits ? colours[i] : Rgba{0, 0, 0, 255};
        for (const Rgba& texel : ReadLevel(target, 0, 3, 3))
            EXPECT_EQ(texel, expected);
    }
    // The active unit outlives the test, so it goes back to the default.
    glActiveTexture(GL_TEXTURE0);
}

} // namespace
