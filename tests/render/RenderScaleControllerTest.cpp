// The render scale fed with scripted frame times: where it goes, how fast, and
// that it does not pump between sizes.
#include "render/RenderScaleController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

using Controller = RenderScaleController;

constexpr float kOneStep = Controller::kStep;

// Feeds `frames` frames, each taking what `took` says at the scale of the moment;
// returns the scale after each.
std::vector<float> ScalesOver(Controller& controller, int frames, const std::function<double(float)>& took)
{
    std::vector<float> scales;
    for (int i = 0; i < frames; ++i) {
        controller.FrameTook(took(controller.Scale()));
        scales.push_back(controller.Scale());
    }
    return scales;
}

TEST(RenderScaleController, SlowFramesLowerTheScaleQuicklyToItsFloorAndNoFurther)
{
    // A little late at every size, and far slower than even the floor could make up for.
    for (const double ms : {25.0, 200.0}) {
        SCOPED_TRACE(testing::Message() << ms << " ms a frame");
        Controller controller(Controller::kCeiling);
        const std::vector<float> scales = ScalesOver(controller, 1000, [ms](float) { return ms; });
        EXPECT_FLOAT_EQ(scales[19], Controller::kFloor) << "a few late frames bring it down, not seconds of them";
        for (float scale : scales)
            ASSERT_GE(scale, Controller::kFloor);
        EXPECT_FLOAT_EQ(scales.back(), Controller::kFloor);
    }
}

TEST(RenderScaleController, FramesOnTimeRaiseItBackToOneSlowlyStepByStep)
{
    // 16 ms: a display paced at 60 Hz shows no more headroom than that.
    Controller controller(Controller::kFloor);
    const std::vector<float> scales = ScalesOver(controller, 2000, [](float) { return 16.0; });
    EXPECT_FLOAT_EQ(scales.back(), Controller::kCeiling);
    float previous = Controller::kFloor;
    int lastChange = -1;
    for (int i = 0; i < static_cast<int>(scales.size()); ++i) {
        if (scales[i] == previous)
            continue;
        SCOPED_TRACE(testing::Message() << "frame " << i);
        EXPECT_NEAR(scales[i] - previous, kOneStep, 1e-5f) << "up one step at a time";
        EXPECT_GE(i - lastChange, 30) << "a step up waits for a long run of frames on time";
        previous = scales[i];
        lastChange = i;
    }
    for (float scale : scales)
        EXPECT_LE(scale, Controller::kCeiling);
}

TEST(RenderScaleController, OneLateFrameOrFramesJustOverTheBudgetLeaveTheScaleAlone)
{
    struct Case {
        const char* what;
        float start;
        std::function<double(int)> took; // by frame number
    };
    const Case cases[] = {
        {"one late frame at one", 1.0f, [](int i) { return i == 20 ? 200.0 : 16.0; }},
        {"one late frame at three quarters", 0.75f, [](int i) { return i == 20 ? 200.0 : 16.0; }},
        {"a late frame now and then", 0.75f, [](int i) { return i % 10 == 0 ? 40.0 : 16.0; }},
        {"every frame a little over the budget", 0.75f, [](int) { return 18.5; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controller controller(c.start);
        // Fewer frames than a step up waits for, so only a drop could show.
        for (int i = 0; i < 50; ++i) {
            controller.FrameTook(c.took(i));
            ASSERT_FLOAT_EQ(controller.Scale(), c.start) << "frame " << i;
        }
    }
}

TEST(RenderScaleController, ASizeTheRendererCannotHoldIsTriedEverMoreRarely)
{
    // A renderer whose frame grows with the scene's area: on time at one half
    // (17.0 ms), late one step above it (20.6 ms).
    Controller controller(Controller::kCeiling);
    const auto took = [](float scale) { return 68.0 * scale * scale; };
    const std::vector<float> scales = ScalesOver(controller, 6000, took);
    int lateFrames = 0, changes = 0;
    for (size_t i = 100; i < scales.size(); ++i) {
        lateFrames += took(scales[i]) > Controller::kBudgetMs * 1.1 ? 1 : 0;
        if (scales[i] != scales[i - 1]) {
            ++changes;
            EXPECT_EQ(scales[i - 1], scales[i - 2]) << "frame " << i << ": two changes in a row";
        }
    }
    EXPECT_GT(changes, 0) << "the step above is still tried now and then";
    // Retrying every second would draw about one frame in twenty at the size
    // that cannot be held.
    EXPECT_LT(lateFrames, static_cast<int>(0.02 * (scales.size() - 100)));
    EXPECT_FLOAT_EQ(scales.back(), Controller::kFloor);
}

// A renderer that is not paced to a display: frames of a fixed part and a
// part that grows with the scene's area (12.75 ms at three quarters, within
// the room a step up needs; 13.7 at 0.8, past it), now and then one far over
// the budget.
TEST(RenderScaleController, UnpacedFramesClimbWhileTheirMiddleLeavesRoomWhateverTheOddLateFrame)
{
    struct Case {
        const char* what;
        int lateEvery;  // one frame in so many takes 30 ms
        double fixedMs; // the part that does not shrink with the scene
        float settlesAt;
    };
    const Case cases[] = {
        {"a late frame a second", 60, 6.0, 0.8f},
        {"two late frames a second", 30, 6.0, 0.8f},
        {"late frames too often to be odd ones", 15, 6.0, 0.5f},
        {"no room at the floor", 60, 12.0, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Controller controller(Controller::kFloor, ShadingLevel::Leanest);
        int frame = 0;
        const std::vector<float> scales = ScalesOver(controller, 3000, [&](float scale) {
            return ++frame % c.lateEvery == 0 ? 30.0 : c.fixedMs + 12.0 * scale * scale;
        });
        EXPECT_NEAR(scales.back(), c.settlesAt, 1e-5f);
        // Once there it stays: no step up to be taken back, no drop for a late frame.
        for (size_t i = 1000; i < scales.size(); ++i)
            ASSERT_NEAR(scales[i], c.settlesAt, 1e-5f) << "frame " << i;
        EXPECT_EQ(controller.Level(), ShadingLevel::Leanest) << "the level waits for the scale to reach one";
    }
}

TEST(RenderScaleController, TheShadingLevelIsGivenUpBeforeTheScaleAndTakenBackAfterIt)
{
    struct Setting {
        ShadingLevel level;
        float scale;
        bool operator==(const Setting&) const = default;
    };
    // The settings a run of frames passes through, each once, in order.
    const auto settingsOver = [](Controller& controller, int frames, double ms) {
        std::vector<Setting> seen{{controller.Level(), controller.Scale()}};
        for (int i = 0; i < frames; ++i) {
            controller.FrameTook(ms);
            const Setting now{controller.Level(), controller.Scale()};
            if (!(now == seen.back()))
                seen.push_back(now);
        }
        return seen;
    };

    Controller late(Controller::kCeiling, ShadingLevel::Full);
    const std::vector<Setting> down = settingsOver(late, 200, 25.0);
    ASSERT_GE(down.size(), 4u);
    EXPECT_TRUE((down[1] == Setting{ShadingLevel::Lean, 1.0f}));
    EXPECT_TRUE((down[2] == Setting{ShadingLevel::Leanest, 1.0f}));
    EXPECT_EQ(down[3].level, ShadingLevel::Leanest);
    EXPECT_LT(down[3].scale, 1.0f) << "the scale drops only once the level can drop no further";
    EXPECT_TRUE((down.back() == Setting{ShadingLevel::Leanest, Controller::kFloor}));

    Controller onTime(Controller::kFloor, ShadingLevel::Leanest);
    const std::vector<Setting> up = settingsOver(onTime, 3000, 16.0);
    ASSERT_EQ(up.size(), static_cast<size_t>(Controller::kSteps + 3));
    for (int i = 0; i <= Controller::kSteps; ++i) {
        SCOPED_TRACE(testing::Message() << "setting " << i);
        EXPECT_EQ(up[static_cast<size_t>(i)].level, ShadingLevel::Leanest) << "the scale climbs to one first";
        EXPECT_NEAR(up[static_cast<size_t>(i)].scale, Controller::kFloor + static_cast<float>(i) * kOneStep, 1e-5f);
    }
    EXPECT_TRUE((up[Controller::kSteps + 1] == Setting{ShadingLevel::Lean, 1.0f}));
    EXPECT_TRUE((up.back() == Setting{ShadingLevel::Full, 1.0f}));
}

TEST(RenderScaleController, SoftwareRenderersAreToldFromHardwareOnesByName)
{
    struct Case {
        const char* renderer;
        bool software;
    };
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49, 6.1.0-9-amd64)", false}, // LLVM, but a GPU
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

} // namespace
