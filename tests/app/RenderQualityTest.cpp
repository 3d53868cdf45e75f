// The scene drawn smaller in `Auto` quality: at scale one it is the `Full`
// picture to the pixel; at one half the on-screen text is still drawn at the
// frame's own size, and the scene is the full picture at half the size.
#include "SceneFixture.h"

#include "render/RenderScaleController.h"

#include <algorithm>
#include <cstdlib>

using scenetest::SceneTest;

namespace {

using scenetest::kHeight;
using scenetest::kWidth;

using Picture = std::vector<uint8_t>; // RGBA, bottom row first

const uint8_t* At(const Picture& p, int width, int x, int y) { return &p[(static_cast<size_t>(y) * width + x) * 4]; }

// Where the on-screen text is: `covers` what it touches at all, `opaque` where
// nothing behind it shows through (the same over black and over white).
struct TextMask {
    std::vector<bool> covers, opaque;
    int opaqueCount = 0;
};

TextMask MaskOf(const Picture& overBlack, const Picture& overWhite)
{
    TextMask mask{std::vector<bool>(kWidth * kHeight), std::vector<bool>(kWidth * kHeight)};
    for (int i = 0; i < kWidth * kHeight; ++i) {
        const uint8_t* b = &overBlack[static_cast<size_t>(i) * 4];
        const uint8_t* w = &overWhite[static_cast<size_t>(i) * 4];
        const bool black = b[0] + b[1] + b[2] == 0, white = w[0] + w[1] + w[2] == 3 * 255;
        mask.covers[i] = !black || !white;
        mask.opaque[i] = mask.covers[i] && std::equal(b, b + 3, w);
        mask.opaqueCount += mask.opaque[i] ? 1 : 0;
    }
    return mask;
}

// Averages `factor` x `factor` blocks.
Picture Reduce(const Picture& p, int width, int height, int factor)
{
    const int w = width / factor, h = height / factor;
    Picture small(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < factor; ++dy)
                    for (int dx = 0; dx < factor; ++dx)
                        sum += At(p, width, x * factor + dx, y * factor + dy)[c];
                small[(static_cast<size_t>(y) * w + x) * 4 + c] = static_cast<uint8_t>(sum / (factor * factor));
            }
    return small;
}

struct PictureDifference {
    double mean = 0.0;     // per channel, over the pixels compared
    double outliers = 0.0; // share of those pixels off by more than kOutlier in a channel
};
constexpr int kOutlier = 24;

// `a` against `b` (both `width` wide), over the pixels `inside` says yes to.
template <typename Inside>
PictureDifference Compare(const Picture& a, const Picture& b, int width, int height, Inside inside)
{
    long total = 0, pixels = 0, off = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (!inside(x, y))
                continue;
            int worst = 0;
            for (int c = 0; c < 3; ++c) {
                const int d = std::abs(At(a, width, x, y)[c] - At(b, width, x, y)[c]);
                total += d;
                worst = std::max(worst, d);
            }
            off += worst > kOutlier ? 1 : 0;
            ++pixels;
        }
    if (pixels == 0)
        return {};
    return {static_cast<double>(total) / (3.0 * pixels), static_cast<double>(off) / pixels};
}

} // namespace

class RenderQualityTest : public SceneTest {
protected:
    Picture FrameAt(RenderQuality quality, float scale)
    {
        app->quality = quality;
        app->renderScale.Reset(scale);
        return Frame();
    }

    // The on-screen text alone, over a background of one grey level.
    Picture TextOver(float grey)
    {
        testsupport::OffscreenTarget target(kWidth, kHeight);
        GLfloat clear[4];
        glGetFloatv(GL_COLOR_CLEAR_VALUE, clear);
        glClearColor(grey, grey, grey, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(clear[0], clear[1], clear[2], clear[3]);
        app->RenderHUD();
        return target.ReadPixels();
    }
};

TEST_F(RenderQualityTest, AutoAtScaleOneIsTheFullPictureToThePixel)
{
    Drive(90, 16.0);
    const Picture full = FrameAt(RenderQuality::Full, 0.5f); // the controller's scale is not Full's business
    const Picture automatic = FrameAt(RenderQuality::Auto, 1.0f);
    ASSERT_EQ(full.size(), automatic.size());
    EXPECT_TRUE(full == automatic);
}

// Half scale against full, at the start by day and on the end screen: the
// pixels the text covers whole are the same, and the scene away from the text,
// both frames averaged down to the smaller scene's 400 x 300, differs only in
// thin things (lamp posts, the road's edges, far coins) and the ground's
// texture read from a coarser level. The limits below leave room for another
// rasterizer's rounding and none for either fault: the text drawn into the
// smaller scene before it is scaled up, or the scene drawn at full size and
// only its lower left quarter scaled up (what each measured on llvmpipe: see
// docs/performance.md).
TEST_F(RenderQualityTest, AtHalfScaleTheTextIsUnchangedAndTheSceneIsTheFullPictureMadeSmaller)
{
    Drive(90, 16.0);
    struct Case {
        const char* what;
        bool finished;
    };
    for (const Case c : {Case{"during the race", false}, Case{"the end screen", true}}) {
        SCOPED_TRACE(c.what);
        app->finished = c.finished;
        const Picture full = FrameAt(RenderQuality::Full, 1.0f);
        const Picture half = FrameAt(RenderQuality::Auto, 0.5f);
        const TextMask text = MaskOf(TextOver(0.0f), TextOver(1.0f));
        ASSERT_GT(text.opaqueCount, 1000) << "no text to compare";

        int textDiffers = 0;
        for (int i = 0; i < kWidth * kHeight; ++i)
            textDiffers += text.opaque[i] && !std::equal(&full[i * 4], &full[i * 4] + 3, &half[i * 4]) ? 1 : 0;

        const Picture fullSmall = Reduce(full, kWidth, kHeight, 2), halfSmall = Reduce(half, kWidth, kHeight, 2);
        const PictureDifference inScene = Compare(fullSmall, halfSmall, kWidth / 2, kHeight / 2, [&](int x, int y) {
            for (int dy = -1; dy < 3; ++dy)
                for (int dx = -1; dx < 3; ++dx) {
                    const int fx = 2 * x + dx, fy = 2 * y + dy;
                    if (fx >= 0 && fx < kWidth && fy >= 0 && fy < kHeight && text.covers[fy * kWidth + fx])
                        return false;
                }
            return true;
        });
        EXPECT_EQ(textDiffers, 0) << "of " << text.opaqueCount << " pixels the text covers whole";
        EXPECT_LE(inScene.mean, 6.0);
        EXPECT_LE(inScene.outliers, 0.06);
    }
}

// The scene's first frames compile programs and take long on any renderer; a
// fast one must not start the race with a smaller scene because of them.
TEST_F(RenderQualityTest, TheFramesThatCompileProgramsDoNotShrinkTheScene)
{
    const long drawn = app->framesDrawn;
    app->quality = RenderQuality::Auto;
    app->renderScale.Reset(1.0f);
    for (app->framesDrawn = 1; app->framesDrawn <= Application::kCompilingFrames; ++app->framesDrawn)
        app->FrameMeasured(250.0);
    EXPECT_FLOAT_EQ(app->SceneScale(), 1.0f);
    EXPECT_EQ(app->SceneShading(), ShadingLevel::Full);
    for (int i = 0; i < 4; ++i, ++app->framesDrawn)
        app->FrameMeasured(250.0);
    EXPECT_EQ(app->SceneShading(), ShadingLevel::Lean) << "late frames after those make it cheaper, shading first";
    app->framesDrawn = drawn;
}

// A software renderer draws the frames that compile programs at the floor
// (the first, which ends start-up, cheapest) and starts the race larger: with
// the race's first frame, so never while the picture is frozen by the menu.
TEST_F(RenderQualityTest, ASoftwareRendererStartsTheRaceLargerButNotWhilePaused)
{
    const long drawn = app->framesDrawn;
    app->quality = RenderQuality::Auto;
    app->renderScale.Reset(RenderScaleController::kFloor, ShadingLevel::Leanest);
    app->renderScale.StartRaceAt(RenderScaleController::kSoftwareStart);
    for (app->framesDrawn = 1; app->framesDrawn <= Application::kCompilingFrames; ++app->framesDrawn)
        app->FrameMeasured(250.0);
    EXPECT_FLOAT_EQ(app->SceneScale(), RenderScaleController::kFloor) << "still compiling";
    app->paused = true;
    for (int i = 0; i < 10; ++i, ++app->framesDrawn)
        app->FrameMeasured(10.0);
    EXPECT_FLOAT_EQ(app->SceneScale(), RenderScaleController::kFloor) << "paused";
    app->paused = false;
    app->FrameMeasured(10.0);
    EXPECT_FLOAT_EQ(app->SceneScale(), RenderScaleController::kSoftwareStart);
    EXPECT_EQ(app->SceneShading(), ShadingLevel::Leanest);
    app->framesDrawn = drawn;
}

// Paused, the frozen picture stays the frozen picture: the menu's frames,
// fast or slow, move the scale neither way.
TEST_F(RenderQualityTest, TheScaleHoldsStillWhilePaused)
{
    const long drawn = app->framesDrawn;
    app->quality = RenderQuality::Auto;
    app->framesDrawn = Application::kCompilingFrames + 1;
    app->paused = true;
    for (const double ms : {250.0, 1.0}) {
        app->renderScale.Reset(0.75f, ShadingLevel::Lean);
        for (int i = 0; i < 600; ++i)
            app->FrameMeasured(ms);
        EXPECT_FLOAT_EQ(app->SceneScale(), 0.75f) << ms << " ms frames";
        EXPECT_EQ(app->SceneShading(), ShadingLevel::Lean) << ms << " ms frames";
    }
    app->paused = false;
    const float before = app->SceneScale();
    for (int i = 0; i < 600; ++i)
        app->FrameMeasured(250.0);
    EXPECT_LT(app->SceneScale(), before) << "the race's frames still count";
    app->framesDrawn = drawn;
}
