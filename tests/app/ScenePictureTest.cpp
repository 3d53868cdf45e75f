// Pictures of the real scene, drawn on whatever GL the tests get (llvmpipe in
// CI), compared with small reference images. The frames are reduced to
// 200 x 150 by averaging 4 x 4 blocks before the comparison, so a pixel's worth
// of rasteriser difference does not count. A picture matches when, per colour
// channel, its mean absolute difference from the reference is at most 1.5/255,
// and at most 0.5 % of its pixels differ by more than 24/255 in any channel:
// the same to the eye, whatever the renderer does on the way there.
//
// The references in tests/app/reference/ change only on purpose: run with
// RAINLAP_UPDATE_REFERENCES=1 to rewrite them from the current pictures, look
// at them, and commit them. Every run also leaves the full-size frames in
// build/tests/pictures/ for a person to look at.
#include "SceneFixture.h"
#include "render/FrameShade.h"
#include "support/TestPaths.h"

#include <FreeImage.h>
#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

using scenetest::SceneTest;
namespace fs = std::filesystem;

namespace {

constexpr int kScale = 4;
constexpr int kSmallW = scenetest::kWidth / kScale;
constexpr int kSmallH = scenetest::kHeight / kScale;
constexpr int kChannelTolerance = 24;
constexpr double kOutlierShare = 0.005; // rain and edges may differ in a few places
constexpr double kMeanTolerance = 1.5;

// RGB, top row first, from RGBA bottom row first.
using Rgb = std::vector<uint8_t>;

Rgb Reduce(const std::vector<uint8_t>& frame)
{
    Rgb small(static_cast<size_t>(kSmallW) * kSmallH * 3);
    for (int y = 0; y < kSmallH; ++y) {
        for (int x = 0; x < kSmallW; ++x) {
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = 0; dy < kScale; ++dy) {
                    const int row = scenetest::kHeight - 1 - (y * kScale + dy);
                    for (int dx = 0; dx < kScale; ++dx)
                        sum += frame[(static_cast<size_t>(row) * scenetest::kWidth + x * kScale + dx) * 4 + c];
                }
                small[(static_cast<size_t>(y) * kSmallW + x) * 3 + c] = static_cast<uint8_t>(sum / (kScale * kScale));
            }
        }
    }
    return small;
}

bool SavePng(const fs::path& path, const uint8_t* rgbTopFirst, int w, int h, int step)
{
    fs::create_directories(path.parent_path());
    FIBITMAP* image = FreeImage_Allocate(w, h, 24);
    for (int y = 0; y < h; ++y) {
        BYTE* row = FreeImage_GetScanLine(image, h - 1 - y);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = rgbTopFirst + (static_cast<size_t>(y) * w + x) * step;
            row[x * 3 + FI_RGBA_RED] = p[0];
            row[x * 3 + FI_RGBA_GREEN] = p[1];
            row[x * 3 + FI_RGBA_BLUE] = p[2];
        }
    }
    const bool ok = FreeImage_Save(FIF_PNG, image, path.string().c_str(), 0) != 0;
    FreeImage_Unload(image);
    return ok;
}

bool LoadPng(const fs::path& path, Rgb& rgb)
{
    FIBITMAP* loaded = FreeImage_Load(FIF_PNG, path.string().c_str(), 0);
    if (!loaded)
        return false;
    FIBITMAP* image = FreeImage_ConvertTo24Bits(loaded);
    FreeImage_Unload(loaded);
    const int w = static_cast<int>(FreeImage_GetWidth(image)), h = static_cast<int>(FreeImage_GetHeight(image));
    const bool fits = w == kSmallW && h == kSmallH;
    if (fits) {
        rgb.resize(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y) {
            const BYTE* row = FreeImage_GetScanLine(image, h - 1 - y);
            for (int x = 0; x < w; ++x) {
                uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
                p[0] = row[x * 3 + FI_RGBA_RED];
                p[1] = row[x * 3 + FI_RGBA_GREEN];
                p[2] = row[x * 3 + FI_RGBA_BLUE];
            }
        }
    }
    FreeImage_Unload(image);
    return fits;
}

// The light of the top right corner, 180 x 60 pixels, where no line of text
// reaches: the sum of its colour channels.
long CornerLight(const std::vector<uint8_t>& frame)
{
    long light = 0;
    for (int row = 0; row < 60; ++row) {
        const int y = scenetest::kHeight - 1 - row;
        for (int x = scenetest::kWidth - 180; x < scenetest::kWidth; ++x)
            for (int c = 0; c < 3; ++c)
                light += frame[(static_cast<size_t>(y) * scenetest::kWidth + x) * 4 + c];
    }
    return light;
}

} // namespace

class ScenePicture : public SceneTest {
protected:
    // Compares the frame with the reference of this name (or rewrites it).
    void Matches(const std::string& name, const std::vector<uint8_t>& frame)
    {
        std::vector<uint8_t> topFirst(frame.size());
        const size_t rowBytes = static_cast<size_t>(scenetest::kWidth) * 4;
        for (int y = 0; y < scenetest::kHeight; ++y)
            std::copy_n(&frame[(scenetest::kHeight - 1 - y) * rowBytes], rowBytes, &topFirst[y * rowBytes]);
        SavePng(testpaths::BinaryDir() / "tests" / "pictures" / (name + ".png"), topFirst.data(),
                scenetest::kWidth, scenetest::kHeight, 4);

        const Rgb actual = Reduce(frame);
        const fs::path reference = testpaths::SourceDir() / "tests" / "app" / "reference" / (name + ".png");
        const char* update = std::getenv("RAINLAP_UPDATE_REFERENCES");
        if (update && std::string(update) == "1") {
            ASSERT_TRUE(SavePng(reference, actual.data(), kSmallW, kSmallH, 3)) << reference;
            return;
        }
        Rgb expected;
        ASSERT_TRUE(LoadPng(reference, expected))
            << "no 200 x 150 reference " << reference << " (RAINLAP_UPDATE_REFERENCES=1 writes it)";
        Close(name, Compare(actual, expected), kMeanTolerance, kOutlierShare);
    }

    // How far two reduced pictures are apart.
    struct Difference {
        double mean[3] = {0.0, 0.0, 0.0}; // per channel, out of 255
        double outlierShare = 0.0;        // of pixels off by more than kChannelTolerance in a channel
        int worst = 0;
    };

    static Difference Compare(const Rgb& actual, const Rgb& expected)
    {
        Difference d;
        int outliers = 0;
        for (size_t i = 0; i < actual.size(); i += 3) {
            int difference = 0;
            for (int c = 0; c < 3; ++c) {
                const int channel = std::abs(int(actual[i + c]) - int(expected[i + c]));
                d.mean[c] += channel;
                difference = std::max(difference, channel);
            }
            d.worst = std::max(d.worst, difference);
            outliers += difference > kChannelTolerance ? 1 : 0;
        }
        const double pixels = kSmallW * kSmallH;
        for (double& mean : d.mean)
            mean /= pixels;
        d.outlierShare = outliers / pixels;
        return d;
    }

    static void Close(const std::string& name, const Difference& d, double meanTolerance, double outlierShare)
    {
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(d.mean[c], meanTolerance)
                << name << ": mean difference of channel " << "RGB"[c] << "; see build/tests/pictures/" << name << ".png";
        EXPECT_LE(d.outlierShare, outlierShare)
            << name << ": " << d.outlierShare * 100.0 << " % of the pixels differ by more than " << kChannelTolerance
            << " (worst " << d.worst << "); see build/tests/pictures/" << name << ".png";
    }

    // Share of the pixels below the on-screen text that show nothing but the clear colour.
    static double ClearColourShare(const std::vector<uint8_t>& frame)
    {
        const int rows = scenetest::kHeight * 2 / 3; // bottom row first: the text is above these
        int clear = 0;
        for (int i = 0; i < rows * scenetest::kWidth; ++i) {
            const uint8_t* p = &frame[static_cast<size_t>(i) * 4];
            clear += std::abs(p[0] - 128) <= 1 && std::abs(p[1] - 128) <= 1 && std::abs(p[2] - 128) <= 1 ? 1 : 0;
        }
        return static_cast<double>(clear) / (rows * scenetest::kWidth);
    }

    // Presses `key` `times` times, one frame each with a frame between presses.
    void Press(platform::Key key, int times)
    {
        for (int i = 0; i < times; ++i) {
            Drive(1, 16.0, key);
            Drive(1, 16.0);
        }
    }
};

TEST_F(ScenePicture, StartOfTheRaceByDay)
{
    Drive(90, 16.0);
    Matches("start_day", Frame());
}

TEST_F(ScenePicture, StartOfTheRaceAtNight)
{
    Press(platform::Key::H, 1);
    ASSERT_FALSE(app->isDay);
    Drive(88, 16.0);
    Matches("start_night", Frame());
}

TEST_F(ScenePicture, EachFollowView)
{
    for (int view = 1; view <= 3; ++view) {
        SCOPED_TRACE(view);
        Press(platform::Key::V, 1);
        ASSERT_EQ(app->cameraController->viewIndex, view);
        Drive(60, 16.0);
        Matches("view_" + std::to_string(view), Frame());
    }
}

TEST_F(ScenePicture, FreeView)
{
    // From the settled view beside the car (on the driver's right) into the free view.
    Press(platform::Key::V, 3);
    Drive(60, 16.0);
    Press(platform::Key::V, 1);
    ASSERT_EQ(app->cameraController->viewIndex, 4);
    // A turn to the right and a little up, then a few steps forward.
    cursor.position = glm::ivec2(480, 290);
    Drive(1, 16.0);
    EXPECT_EQ(cursor.position, glm::ivec2(400, 300)) << "the free view takes the mouse back to the middle";
    const glm::vec3 before = app->camera->position;
    for (int i = 0; i < 10; ++i) {
        keys.Press(platform::Key::W);
        app->frameTime = 16.0;
        app->Update();
    }
    keys.ReleaseAll();
    EXPECT_NEAR(glm::distance(app->camera->position, before), 10 * 16.0f * 0.025f, 1e-3f);
    Matches("free_view", Frame());
}

TEST_F(ScenePicture, EndScreenAfterALapAndRestart)
{
    for (int frame = 0; frame < 3000 && !app->finished; ++frame)
        Drive(1, 100.0);
    ASSERT_TRUE(app->finished);
    EXPECT_GT(app->coins->collected, 0);
    Drive(5, 100.0);
    Matches("end_screen", Frame());

    keys.Press(platform::Key::R);
    app->Update();
    keys.ReleaseAll();
    EXPECT_FALSE(app->finished);
    EXPECT_EQ(app->coins->collected, 0);
}

// The pause menu over the scene, which stands still under it, dimmed: frames
// drawn while paused are all the same, by day and at night, and darker than
// the race's by the shade.
TEST_F(ScenePicture, ThePauseMenuOverTheFrozenSceneByDayAndAtNight)
{
    struct Case {
        const char* name;
        int nightPresses;
    };
    for (const Case& c : {Case{"paused_day", 0}, Case{"paused_night", 1}}) {
        SCOPED_TRACE(c.name);
        StartOfRace();
        Press(platform::Key::H, c.nightPresses);
        Drive(60, 16.0);
        const std::vector<uint8_t> racing = Frame();
        Press(platform::Key::P, 1);
        ASSERT_TRUE(app->paused);
        const std::vector<uint8_t> first = Frame();
        Drive(30, 16.0);
        const std::vector<uint8_t> later = Frame();
        EXPECT_TRUE(first == later) << "the scene moved under the menu";
        // The sky a frame further on is the same sky: what changed is the shade.
        EXPECT_NEAR(static_cast<double>(CornerLight(later)) / static_cast<double>(CornerLight(racing)),
                    1.0 - FrameShade::kDarkness, 0.05);
        Matches(c.name, later);
    }
}

// The frame right after R, in every view, the free view included: the restart
// leaves the camera a view direction, so the scene is drawn at once and not
// just the clear colour behind the on-screen text.
TEST_F(ScenePicture, TheFramesAfterARestartShowTheSceneInEveryView)
{
    const int views = static_cast<int>(app->cameraController->views.size());
    for (int view = 0; view <= views; ++view) {
        SCOPED_TRACE("view " + std::to_string(view));
        if (view > 0)
            Press(platform::Key::V, 1);
        ASSERT_EQ(app->cameraController->viewIndex, view);
        app->player->distance = app->path->TotalLength() - 0.5f;
        Drive(2, 100.0);
        ASSERT_TRUE(app->finished);

        for (int frame = 0; frame < 2; ++frame) {
            SCOPED_TRACE("frame " + std::to_string(frame) + " after R");
            Drive(1, 16.0, frame == 0 ? platform::Key::R : platform::Key::Count);
            ASSERT_FALSE(app->finished);
            const Camera& camera = *app->camera;
            const glm::mat4 view = glm::lookAt(camera.position, camera.viewPoint, camera.upVector);
            for (int c = 0; c < 4; ++c) {
                for (int r = 0; r < 4; ++r)
                    ASSERT_TRUE(std::isfinite(view[c][r])) << "view matrix element " << c << "," << r;
            }
            EXPECT_LT(ClearColourShare(Frame()), 0.5);
        }
    }
}

TEST_F(ScenePicture, RoadAmongLitStreetLampsAtNight)
{
    Press(platform::Key::H, 1);
    ASSERT_FALSE(app->isDay);
    // Between the lamps at 200 (left) and 250 (right), with more ahead.
    while (app->player->distance < 185.0f)
        Drive(1, 100.0);
    Drive(60, 16.0);
    Matches("street_lamps_night", Frame());
}

TEST_F(ScenePicture, CarInTheRainCloseUp)
{
    // Behind the car on its left, a little above it, while the first second of
    // rain falls round it.
    app->cameraController->offset = glm::vec3(-4.0f, 1.5f, 2.5f);
    Drive(60, 16.0);
    ASSERT_GT(app->rain->aliveCount, 0);
    Matches("rain_close_up", Frame());
}

// Each cheaper shading level, at moments that show what it changes (the sunlit
// ground and its haze, the lamps' pools on the ground at night, the rain):
// its own reference picture, and the same moment drawn at the full level
// within the level's tolerance, measured on llvmpipe and written down in
// docs/performance.md (mean per channel out of 255, share of the pixels off by
// more than 24). The level's programs are linked one per frame drawn: a few
// frames are drawn first, so that the picture is the level's and not the full
// one it falls back to meanwhile.
TEST_F(ScenePicture, EachShadingLevelStaysWithinItsToleranceOfTheFullPicture)
{
    struct Moment {
        const char* name;
        int nightPresses;
        float distance;
        bool closeUp; // behind the car on its left, in the rain
    };
    struct Level {
        ShadingLevel level;
        double meanTolerance;
        double outlierShare;
    };
    const Moment moments[] = {
        {"start_day", 0, 10.0f, false},
        {"start_night", 1, 10.0f, false},
        {"street_lamps_night", 1, 185.0f, false},
        {"rain_close_up", 0, 10.0f, true},
    };
    const Level levels[] = {
        {ShadingLevel::Lean, 1.0, 0.005},
        {ShadingLevel::Leanest, 1.5, 0.015},
    };
    for (const Moment& moment : moments) {
        StartOfRace();
        Press(platform::Key::H, moment.nightPresses);
        while (app->player->distance < moment.distance)
            Drive(1, 100.0);
        if (moment.closeUp)
            app->cameraController->offset = glm::vec3(-4.0f, 1.5f, 2.5f);
        Drive(60, 16.0);
        const Rgb full = Reduce(Frame());
        for (const Level& level : levels) {
            const std::string name = std::string(moment.name) + "_" + ShadingLevelName(level.level);
            SCOPED_TRACE(name);
            app->quality = RenderQuality::Auto;
            app->renderScale.Reset(1.0f, level.level);
            for (int warmUp = 0; warmUp < 10; ++warmUp)
                Frame();
            const std::vector<uint8_t> frame = Frame();
            app->quality = RenderQuality::Full;
            Matches(name, frame);
            const Difference fromFull = Compare(Reduce(frame), full);
            EXPECT_GT(fromFull.worst, 0) << "drawn at the full level: the level's programs are not in use";
            Close(name + " against the full level", fromFull, level.meanTolerance, level.outlierShare);
            std::printf("%s from full: mean %.2f %.2f %.2f, %.2f %% over %d, worst %d\n", name.c_str(),
                        fromFull.mean[0], fromFull.mean[1], fromFull.mean[2], fromFull.outlierShare * 100.0,
                        kChannelTolerance, fromFull.worst);
        }
    }
}
