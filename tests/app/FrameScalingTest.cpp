// The game's 800 x 600 frame in windows of other sizes: the same picture,
// scaled to the largest box of its shape that fits, centred, black bars round
// it; a window of the frame's own size is drawn into directly, as without the
// scaler. Drawn with the whole scene, since the frame's depth and stencil must
// survive the detour through the offscreen target too.
#include "render/FrameScaler.h"

#include "SceneFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using Box = FrameScaler::Box;

TEST(FrameScalerFit, LargestCentredBoxOfTheFramesShape)
{
    struct Case {
        int width, height;
        Box box;
    };
    const Case cases[] = {
        {800, 600, {0, 0, 800, 600}},      {1024, 768, {0, 0, 1024, 768}}, // the same shape: no bars
        {1000, 600, {100, 0, 800, 600}},   {1280, 720, {160, 0, 960, 720}}, // wider: bars left and right
        {800, 700, {0, 50, 800, 600}},     {1200, 1000, {0, 50, 1200, 900}}, // taller: bars above and below
        {400, 300, {0, 0, 400, 300}},      {801, 600, {0, 0, 800, 600}},    // smaller; one column to spare
        {0, 0, {0, 0, 0, 0}},              {640, 0, {0, 0, 0, 0}},          // minimised: nothing to draw into
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const Box box = FrameScaler::Fit(800, 600, c.width, c.height);
        EXPECT_EQ(box.x, c.box.x);
        EXPECT_EQ(box.y, c.box.y);
        EXPECT_EQ(box.width, c.box.width);
        EXPECT_EQ(box.height, c.box.height);
    }
}

class FrameScalingTest : public scenetest::SceneTest {
protected:
    // One frame of the scene shown through `scaler` in a window of the given size.
    std::vector<uint8_t> Shown(FrameScaler& scaler, int width, int height)
    {
        testsupport::OffscreenTarget window(width, height);
        GLint windowFramebuffer = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &windowFramebuffer);
        scaler.BeginFrame(width, height);
        EXPECT_EQ(scaler.Scaling(), width != scenetest::kWidth || height != scenetest::kHeight);
        GLint drawnInto = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawnInto);
        EXPECT_EQ(drawnInto == windowFramebuffer, !scaler.Scaling())
            << "the frame goes straight to the window exactly when the sizes match";
        app->Render();
        scaler.EndFrame();
        GLint after = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &after);
        EXPECT_EQ(after, windowFramebuffer) << "the window's framebuffer is bound again";
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        EXPECT_FLOAT_EQ(clear[0], 0.5f) << "the game's clear colour survives the black bars";
        return window.ReadPixels();
    }

    static const uint8_t* Pixel(const std::vector<uint8_t>& pixels, int width, int x, int y)
    {
        return &pixels[(static_cast<size_t>(y) * width + x) * 4];
    }
};

} // namespace

TEST_F(FrameScalingTest, TheFrameScaledIntoAnyWindowWithBarsAndDirectAtItsOwnSize)
{
    Drive(30, 16.0);
    const std::vector<uint8_t> reference = Frame();
    FrameScaler scaler(scenetest::kWidth, scenetest::kHeight);

    struct Case {
        int width, height;
        bool exact; // the scale is 1: the picture must be the very same pixels
    };
    const Case cases[] = {{800, 600, true}, {1000, 600, true}, {800, 700, true}, {1280, 720, false}, {600, 700, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const std::vector<uint8_t> shown = Shown(scaler, c.width, c.height);
        const Box box = FrameScaler::Fit(scenetest::kWidth, scenetest::kHeight, c.width, c.height);
        long bars = 0, barsBlack = 0, inside = 0, difference = 0;
        int worst = 0;
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                const uint8_t* p = Pixel(shown, c.width, x, y);
                if (x < box.x || x >= box.x + box.width || y < box.y || y >= box.y + box.height) {
                    ++bars;
                    barsBlack += p[0] == 0 && p[1] == 0 && p[2] == 0;
                    continue;
                }
                // The frame's pixel under this one's centre.
                const int sx = (2 * (x - box.x) + 1) * scenetest::kWidth / (2 * box.width);
                const int sy = (2 * (y - box.y) + 1) * scenetest::kHeight / (2 * box.height);
                const uint8_t* q = Pixel(reference, scenetest::kWidth, sx, sy);
                for (int i = 0; i < 3; ++i) {
                    const int d = std::abs(p[i] - q[i]);
                    difference += d;
                    worst = std::max(worst, d);
                }
                ++inside;
            }
        }
        EXPECT_EQ(barsBlack, bars) << "every pixel outside the picture is black";
        ASSERT_GT(inside, 0);
        if (c.exact) {
            EXPECT_EQ(worst, 0) << "at scale 1 the picture is the frame itself";
        } else {
            // Filtering blends neighbours, so edges differ a little; a shifted,
            // flipped or stretched picture differs a lot.
            EXPECT_LT(static_cast<double>(difference) / (3.0 * inside), 4.0);
        }
    }
}

// A scene drawn smaller goes through the window's scaling like a whole one:
// scaled up to the frame, the text drawn over it, and that frame put in the window.
TEST_F(FrameScalingTest, ASmallerSceneIsScaledUpBeforeTheFrameIsScaledIntoTheWindow)
{
    Drive(30, 16.0);
    app->quality = RenderQuality::Auto;
    app->renderScale.Reset(0.5f);
    const std::vector<uint8_t> frame = Frame();
    FrameScaler scaler(scenetest::kWidth, scenetest::kHeight);
    const std::vector<uint8_t> shown = Shown(scaler, 1000, 600); // the frame at scale 1 between bars
    int worst = 0;
    for (int y = 0; y < scenetest::kHeight; ++y)
        for (int x = 0; x < scenetest::kWidth; ++x)
            for (int i = 0; i < 3; ++i)
                worst = std::max(worst, std::abs(Pixel(shown, 1000, x + 100, y)[i] - Pixel(frame, scenetest::kWidth, x, y)[i]));
    EXPECT_EQ(worst, 0);
}

// The smaller scene fills a corner of a target that still holds other pixels
// (an earlier, larger frame's); scaling it up must read the corner alone, or
// the frame's last row and column come out blended with what lies beyond it.
TEST_F(FrameScalingTest, TheSceneScaledUpReadsNothingBeyondItsCorner)
{
    testsupport::OffscreenTarget window(scenetest::kWidth, scenetest::kHeight);
    FrameScaler scaler(scenetest::kWidth, scenetest::kHeight);
    for (const float scale : {0.5f, 0.73f}) {
        SCOPED_TRACE(scale);
        scaler.BeginScene(scale);
        ASSERT_TRUE(scaler.Scaling());
        const Box scene = FrameScaler::ScaledScene(scenetest::kWidth, scenetest::kHeight, scale);
        glClearColor(1.0f, 0.0f, 0.0f, 1.0f); // the whole target: what lies beyond the scene
        glClear(GL_COLOR_BUFFER_BIT);
        glEnable(GL_SCISSOR_TEST);
        glScissor(0, 0, scene.width, scene.height);
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f); // the scene
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        scaler.EndScene();
        const std::vector<uint8_t> shown = window.ReadPixels();
        long notScene = 0;
        for (size_t i = 0; i < shown.size(); i += 4)
            notScene += shown[i] != 0 || shown[i + 1] != 255 || shown[i + 2] != 0;
        EXPECT_EQ(notScene, 0) << "pixels of the frame not the scene's colour";
    }
}
