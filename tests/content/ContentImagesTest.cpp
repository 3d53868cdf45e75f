// The generated images in the runtime tree: each loads through the game's
// texture loader with the size and depth the game expects and without an error
// box; the repeating ones wrap without a seam; and the few with a job to do
// (road markings, the blend map, the rain drop's alpha) do it.
#include "platform/NativePath.h"
#include "render/CTexture.h"

#include "support/Fakes.h"
#include "support/GLContext.h"

#include <FreeImage.h>
#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

// One row of expectations for a runtime image. A bpp of 32 marks the image with an alpha channel,
// 24 those without one.
struct ImageCase {
    const char* path;
    int width, height, bpp;
    bool wrapsU, wrapsV; // repeats in the game along image x or y
};

// Both table tests read this list: the loader test checks every row, the seam test only the rows
// with a wrap flag set. A path must keep the game's backslash form, since the loader is given it
// unchanged.
const ImageCase kImages[] = {
    {"resources\\textures\\road.png", 1024, 256, 24, true, false},
    {"resources\\textures\\Terrain\\map.png", 512, 512, 24, true, true},
    {"resources\\textures\\Terrain\\grassfloor01.jpg", 512, 512, 24, true, true},
    {"resources\\textures\\Terrain\\dirtpile01.jpg", 512, 512, 24, true, true},
    {"resources\\textures\\floaty.png", 512, 256, 24, true, true},
    {"resources\\textures\\rainDriplet.png", 256, 256, 32, false, false},
    {"resources\\models\\Car\\RetroCarPaint.png", 1024, 512, 24, false, false},
    {"resources\\models\\Car\\RetroCarGlass.png", 256, 256, 24, false, false},
    {"resources\\models\\Car\\RetroCarTyre.png", 512, 256, 24, true, false},
    {"resources\\models\\coin\\Coin.png", 512, 512, 24, false, false},
    {"resources\\models\\FinishLine\\FinishLine.png", 1024, 256, 24, false, false},
};

// An image opened with FreeImage as RGBA floats, bottom row first.
class Pixels {
public:
    // If the file can't be loaded, width and height stay 0 and data stays empty. At does no bounds
    // check, so each test asserts a positive width before it reads a pixel.
    explicit Pixels(const std::string& gamePath)
    {
        std::string path = platform::NativePath(gamePath);
        FIBITMAP* loaded = FreeImage_Load(FreeImage_GetFileType(path.c_str(), 0), path.c_str(), 0);
        if (!loaded)
            return;
        // With 32 bits everywhere the loop can step four bytes per pixel. A 24-bit image gets full
        // alpha here.
        FIBITMAP* rgba = FreeImage_ConvertTo32Bits(loaded);
        width = static_cast<int>(FreeImage_GetWidth(rgba));
        height = static_cast<int>(FreeImage_GetHeight(rgba));
        for (int y = 0; y < height; ++y) {
            const BYTE* line = FreeImage_GetScanLine(rgba, y);
            for (int x = 0; x < width; ++x, line += 4)
                data.emplace_back(line[FI_RGBA_RED] / 255.0f, line[FI_RGBA_GREEN] / 255.0f, line[FI_RGBA_BLUE] / 255.0f,
                                  line[FI_RGBA_ALPHA] / 255.0f);
        }
        // The conversion returned a second bitmap, so both must be released.
        FreeImage_Unload(rgba);
        FreeImage_Unload(loaded);
    }
    glm::vec4 At(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
    // At texture coordinate (u, v), v = 0 at the bottom row.
    glm::vec4 AtUv(float u, float v) const
    {
        // Expects u and v from 0 to 1. The clamp matters at 1: with a width of 1024, u = 1 would
        // give column 1024 and is pulled back to 1023.
        return At(std::min(static_cast<int>(u * width), width - 1), std::min(static_cast<int>(v * height), height - 1));
    }
    float Grey(int x, int y) const { return (At(x, y).r + At(x, y).g + At(x, y).b) / 3.0f; }

    int width = 0, height = 0;
    std::vector<glm::vec4> data;
};

// Ranges from 0 to 3; alpha is left out.
float Difference(glm::vec4 a, glm::vec4 b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

// Mean step across the wrap (last column to first, or last row to first)
// against the mean step between neighbouring columns or rows inside.
void ExpectWrapsWithoutSeam(const Pixels& image, bool alongX)
{
    // n counts the steps along the wrapping axis and m the lines across it, so the loops below
    // serve both directions through at(i, j).
    int n = alongX ? image.width : image.height, m = alongX ? image.height : image.width;
    auto at = [&](int i, int j) { return alongX ? image.At(i, j) : image.At(j, i); };
    double inside = 0.0, wrap = 0.0;
    for (int j = 0; j < m; ++j) {
        wrap += Difference(at(n - 1, j), at(0, j));
        for (int i = 1; i < n; ++i)
            inside += Difference(at(i - 1, j), at(i, j));
    }
    // Each of the m lines has one wrap pair but n - 1 inside pairs. For the road along x that is
    // 256 against 256 * 1023.
    wrap /= m;
    inside /= static_cast<double>(m) * (n - 1);
    // The 0.01 keeps a flat image from failing on tiny noise: with inside at 0 the limit is 0.01,
    // with inside at 0.03 it is 0.07.
    EXPECT_LE(wrap, 2.0 * inside + 0.01) << (alongX ? "seam where x wraps" : "seam where y wraps");
}

class ContentImages : public testsupport::GLTest {};

TEST_F(ContentImages, EveryImageLoadsThroughTheTextureLoaderWithItsSizeAndDepth)
{
    testsupport::MessageRecorder messages;
    for (const ImageCase& c : kImages) {
        SCOPED_TRACE(c.path);
        CTexture texture;
        // The assert ends the test at the first image that fails, as the fields checked next
        // depend on a finished load.
        ASSERT_TRUE(texture.Load(c.path));
        EXPECT_EQ(texture.width, c.width);
        EXPECT_EQ(texture.height, c.height);
        EXPECT_EQ(texture.bpp, c.bpp);
        EXPECT_TRUE(texture.mipmaps);
    }
    // The recorder spans the whole loop, so a failure here isn't tied to a row. front() is only
    // evaluated when the check fails, when the list can't be empty.
    EXPECT_TRUE(messages.messages.empty()) << messages.messages.front().text;
}

TEST(ContentImageFiles, RepeatingImagesWrapWithoutASeam)
{
    for (const ImageCase& c : kImages) {
        if (!c.wrapsU && !c.wrapsV)
            continue;
        SCOPED_TRACE(c.path);
        Pixels image(c.path);
        ASSERT_GT(image.width, 0);
        if (c.wrapsU)
            ExpectWrapsWithoutSeam(image, true);
        if (c.wrapsV)
            ExpectWrapsWithoutSeam(image, false);
    }
}

TEST(ContentImageFiles, RoadHasEdgeLinesAndADashedCentreLine)
{
    Pixels road("resources\\textures\\road.png");
    ASSERT_GT(road.width, 0);
    auto grey = [&](float u, float v) { glm::vec4 c = road.AtUv(u, v); return (c.r + c.g + c.b) / 3.0f; };
    // Across the 256 rows, v = 0.06 reads row 15 and v = 0.94 row 240, near the two borders; 0.25
    // and 0.75 read rows 64 and 192.
    for (float u = 0.0f; u < 1.0f; u += 0.05f) {
        EXPECT_GT(grey(u, 0.06f), 0.6f) << "left edge line at u " << u;
        EXPECT_GT(grey(u, 0.94f), 0.6f) << "right edge line at u " << u;
        EXPECT_LT(grey(u, 0.25f), 0.35f) << "asphalt between the lines";
        EXPECT_LT(grey(u, 0.75f), 0.35f);
    }
    int painted = 0, samples = 0;
    // The half-pixel offset aims at the middle of column x, so every column is sampled once.
    for (int x = 0; x < road.width; ++x, ++samples)
        painted += grey((x + 0.5f) / road.width, 0.5f) > 0.6f ? 1 : 0;
    // For 1024 columns, between 257 and 767 must be paint, which rules out both a solid line and a
    // missing one.
    EXPECT_GT(painted, samples / 4) << "dashes";
    EXPECT_LT(painted, samples * 3 / 4) << "gaps between the dashes";
}

TEST(ContentImageFiles, BlendMapShowsMostlyGrassWithPatchesOfDirt)
{
    Pixels map("resources\\textures\\Terrain\\map.png");
    ASSERT_GT(map.width, 0);
    int grass = 0, dirt = 0;
    for (int y = 0; y < map.height; ++y)
        for (int x = 0; x < map.width; ++x) {
            // Red from 0.2 to 0.8 is a blend and counts as neither.
            grass += map.At(x, y).r < 0.2f ? 1 : 0;
            dirt += map.At(x, y).r > 0.8f ? 1 : 0;
        }
    int all = map.width * map.height;
    // Of 262144 pixels more than 131072 must be grass and more than 5242 dirt.
    EXPECT_GT(grass, all / 2);
    EXPECT_GT(dirt, all / 50);
}

TEST(ContentImageFiles, RainDropIsPaleBlueWhiteWithSoftAlpha)
{
    Pixels drop("resources\\textures\\rainDriplet.png");
    ASSERT_GT(drop.width, 0);
    EXPECT_LT(drop.AtUv(0.0f, 0.5f).a, 0.05f) << "fades out at the border";
    EXPECT_LT(drop.AtUv(0.5f, 0.0f).a, 0.05f);
    // Heights run from the bottom, so these are rows 76, 128 and 204 of the middle column.
    for (float v : {0.3f, 0.5f, 0.8f}) {
        glm::vec4 c = drop.AtUv(0.5f, v);
        EXPECT_GT(c.a, 0.2f) << v;
        EXPECT_LT(c.a, 0.95f) << "never fully opaque";
        EXPECT_GT(std::min({c.r, c.g, c.b}), 0.6f) << "pale";
        // Equality passes, so a neutral white is accepted but a reddish tint is not.
        EXPECT_GE(c.b, c.r) << "bluish";
    }
}

} // namespace
