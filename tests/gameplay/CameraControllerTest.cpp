// The camera controller without a window: the view ring with the V latch, the
// follow glide and its targets in each view, and the free view.
#include "gameplay/CameraController.h"
#include "render/Camera.h"
#include "track/CourseLayout.h"

#include "scenery/VectorExpect.h"
#include "support/Fakes.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <cmath>

namespace {

using vectortest::ExpectVec3;
using platform::Key;
using testsupport::ScriptedCursor;
using testsupport::ScriptedKeyboard;

// A car standing at distance 10 of the course (centre (-20, 0, -200), heading +x).
struct Scene {
    Scene()
    {
        car = std::make_shared<PlayerController>(BuildCoursePath(), nullptr, nullptr, nullptr);
        car->Update(0.0f);
        camera.speed = 0.025f;
    }
    ScriptedKeyboard keys;
    ScriptedCursor cursor;
    std::shared_ptr<PlayerController> car;
    Camera camera;
};

// One frame of the controller's key handling.
void Cycle(CameraController& controller)
{
    platform::NextInputFrame();
    controller.CycleView();
}

void TapV(ScriptedKeyboard& keys, CameraController& controller)
{
    keys.Press(Key::V);
    Cycle(controller);
    keys.Release(Key::V);
    Cycle(controller);
}

// Whether an update with W held flies the camera (the free view): it moves
// along its own view, away from the point above the car that the follow views
// look at, and the glide stays where it was.
bool FliesFree(Scene& scene, CameraController& controller)
{
    const glm::vec3 glide = controller.smoothedPosition;
    const glm::vec3 eye = scene.camera.position;
    scene.keys.Press(Key::W);
    platform::NextInputFrame();
    controller.Update(100.0f);
    scene.keys.Release(Key::W);
    platform::NextInputFrame();
    return controller.smoothedPosition == glide && glm::distance(scene.camera.position, eye) > 1.0f &&
           scene.camera.viewPoint != scene.car->centre + glm::vec3(0.0f, 2.0f, 0.0f);
}

} // namespace

TEST(CameraController, VStepsRoundFourFollowViewsAndTheFreeViewOncePerPress)
{
    Scene scene;
    CameraController controller(scene.car, &scene.camera);
    EXPECT_EQ(controller.viewIndex, 0);
    EXPECT_EQ(controller.offset, glm::vec3(-6.0f, 5.0f, 0.0f));
    EXPECT_FALSE(FliesFree(scene, controller));

    // Held for many frames: one step.
    scene.keys.Press(Key::V);
    for (int i = 0; i < 30; ++i)
        Cycle(controller);
    EXPECT_EQ(controller.viewIndex, 1);
    EXPECT_EQ(controller.offset, glm::vec3(-1.0f, 15.0f, 0.0f));
    scene.keys.Release(Key::V);
    Cycle(controller);
    EXPECT_EQ(controller.viewIndex, 1);

    TapV(scene.keys, controller);
    TapV(scene.keys, controller);
    EXPECT_EQ(controller.offset, glm::vec3(-1.0f, 2.0f, -10.0f));
    TapV(scene.keys, controller);
    EXPECT_EQ(controller.viewIndex, 4);
    EXPECT_TRUE(FliesFree(scene, controller));
    TapV(scene.keys, controller);
    EXPECT_EQ(controller.viewIndex, 0);
    EXPECT_EQ(controller.offset, glm::vec3(-6.0f, 5.0f, 0.0f));
    EXPECT_FALSE(FliesFree(scene, controller));
}

TEST(CameraController, FirstFollowStepGlidesATenthOfTheWayAndLooksAboveTheCentreLine)
{
    Scene scene;
    scene.car->lateralOffset = 2.0f; // steering does not move the camera sideways
    scene.car->Update(0.0f);
    CameraController controller(scene.car, &scene.camera);
    controller.Update(16.0f);
    ExpectVec3(controller.smoothedPosition, {-29.6f, 0.5f, -200.0f});
    ExpectVec3(scene.camera.position, {-29.6f, 0.5f, -200.0f});
    ExpectVec3(scene.camera.viewPoint, {-20.0f, 2.0f, -200.0f});
    EXPECT_EQ(scene.camera.upVector, glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(CameraController, EachFollowViewHoldsStillAtItsOwnTarget)
{
    Scene scene;
    struct Case {
        int presses;
        glm::vec3 target; // centre (-20, 0, -200), forward +x, side -z
    };
    const Case cases[] = {
        {0, {-26.0f, 5.0f, -200.0f}},
        {1, {-21.0f, 15.0f, -200.0f}},
        {2, {-21.0f, 2.0f, -210.0f}}, // the driver's left
        {3, {-21.0f, 2.0f, -190.0f}}, // the driver's right
    };
    for (const Case& c : cases) {
        CameraController controller(scene.car, &scene.camera);
        for (int i = 0; i < c.presses; ++i)
            TapV(scene.keys, controller);
        controller.smoothedPosition = c.target;
        controller.Update(16.0f);
        ExpectVec3(controller.smoothedPosition, c.target);
    }
}

TEST(CameraController, GlideClosesTenPercentPerFrameWhateverTheFrameTime)
{
    Scene scene;
    CameraController controller(scene.car, &scene.camera);
    const glm::vec3 target(-26.0f, 5.0f, -200.0f);
    const float gap = glm::length(target - controller.smoothedPosition);
    for (int frame = 1; frame <= 22; ++frame) {
        controller.Update(frame % 2 ? 1.0f : 200.0f);
        EXPECT_NEAR(glm::length(target - controller.smoothedPosition), gap * std::pow(0.9f, frame), 1e-3f);
    }
    EXPECT_LT(glm::length(target - controller.smoothedPosition), 0.1f * gap);
}

TEST(CameraController, FreeViewFliesTheCameraAndLeavesTheGlideWhereItWas)
{
    Scene scene;
    CameraController controller(scene.car, &scene.camera);
    controller.Update(16.0f);
    const glm::vec3 glide = controller.smoothedPosition;
    for (int i = 0; i < 4; ++i)
        TapV(scene.keys, controller);

    const glm::vec3 eye = scene.camera.position;
    const glm::vec3 look = glm::normalize(scene.camera.viewPoint - eye);
    scene.keys.Press(Key::W);
    platform::NextInputFrame();
    controller.Update(100.0f); // 100 ms at speed 0.025: 2.5 units along the view
    scene.keys.Release(Key::W);
    ExpectVec3(scene.camera.position, eye + 2.5f * look);
    EXPECT_EQ(controller.smoothedPosition, glide);

    TapV(scene.keys, controller);
    controller.Update(16.0f);
    ExpectVec3(controller.smoothedPosition, 0.1f * glm::vec3(-26.0f, 5.0f, -200.0f) + 0.9f * glide);
}

TEST(CameraController, WithoutViewsTheFreeViewIsAllThereIs)
{
    Scene scene;
    scene.camera.SetPose({0.0f, 5.0f, 0.0f}, {10.0f, 5.0f, 0.0f}, {0.0f, 1.0f, 0.0f});
    CameraController controller(scene.car, &scene.camera, {});
    EXPECT_TRUE(FliesFree(scene, controller));
    TapV(scene.keys, controller);
    EXPECT_EQ(controller.viewIndex, 0); // (0 + 1) mod 1: the free view of an empty ring
    EXPECT_TRUE(FliesFree(scene, controller));
}
