#pragma once
// The whole game scene for tests: the application set up once per process in
// an 800 x 600 client area (the game window's), drawn into an offscreen target
// of that size, and driven frame by frame with scripted keys, a resting cursor
// and the game's own random sequence started afresh.
//
// The scene is marked ready only while a SceneTest runs, so the frame-loop
// tests in the same executable keep running without one.
#include "app/Application.h"
#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/LapRecorder.h"
#include "gameplay/LapRecording.h"
#include "gameplay/PlayerController.h"
#include "lighting/DirectionalLight.h"
#include "lighting/LightSlotProgramSet.h"
#include "lighting/PointLight.h"
#include "render/Camera.h"
#include "scenery/ParticleSystem.h"
#include "scenery/Terrain.h"
#include "track/Path.h"
#include "track/Track.h"

#include "support/Fakes.h"
#include "support/GLContext.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace scenetest {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// The messages shown while the scene was set up.
inline std::vector<testsupport::RecordedMessage>& SetUpMessages()
{
    static std::vector<testsupport::RecordedMessage> messages;
    return messages;
}

// The camera's pose as the set-up left it, before any update.
struct Pose {
    glm::vec3 position, viewPoint, upVector;
};
inline Pose& SetUpPose()
{
    static Pose pose{};
    return pose;
}

// The scene set up as the pictures want it: the game's set-up, then what its
// first frames would do on their own, one step a frame, so that no frame a
// test compares differs from the next by a step taken in between.
inline void SetUpScene(Application& app)
{
    app.window.clientRect = ClientRect{0, 0, kWidth, kHeight};
    app.Initialise();
    // Every light-slot program built now, so the pictures show the draws that use them.
    while (app.sizedPrograms->BuildNext()) {}
    // The first frame prints the on-screen text straight; one HUD drawn now
    // lets every picture show the text as the frames after it draw it.
    testsupport::OffscreenTarget target(kWidth, kHeight);
    app.RenderHUD();
}

// The application, set up on the first call; `recorder` is the sink in use.
inline Application& SceneApp(testsupport::MessageRecorder& recorder)
{
    Application& app = Application::GetInstance();
    static bool initialised = false;
    if (!initialised) {
        initialised = true;
        const size_t before = recorder.messages.size();
        SetUpScene(app);
        SetUpMessages().assign(recorder.messages.begin() + static_cast<long>(before), recorder.messages.end());
        SetUpPose() = Pose{app.camera->position, app.camera->viewPoint, app.camera->upVector};
        app.sceneReady = false;
    }
    return app;
}

class SceneTest : public testsupport::GLTest {
protected:
    void SetUp() override
    {
        GLTest::SetUp();
        if (HasFatalFailure())
            return;
        platform::SetRandom(&random);
        app = &SceneApp(messages);
        app->window.clientRect = ClientRect{0, 0, kWidth, kHeight};
        app->sceneReady = true;
        StartOfRace();
    }

    void TearDown() override
    {
        if (app) {
            app->sceneReady = false;
            StartOfRace();
        }
        platform::SetRandom(nullptr);
        GLTest::TearDown();
    }

    // Day, the car on the start line, every coin back, no rain, the first view,
    // the scene drawn at the frame's own size, no lap in the records yet, no best
    // lap kept (so no ghost) and none being recorded, no pause, the settings (and
    // the pause menu's copy of them) as a first start has them.
    void StartOfRace()
    {
        Application& a = *app;
        a.quality = RenderQuality::Full;
        a.finished = false;
        // No folders: laps are counted here only, and the records start empty.
        a.files = PlayerFiles{};
        a.lap.outcome = LapOutcome{};
        a.lap.recorder.reset();
        a.lap.ms = 0.0;
        a.paused = false;
        a.pauseMenu.Open();
        a.settings = Settings{};
        a.menuSettings = Settings{};
        a.frameTime = 0.0;
        if (!a.isDay) {
            a.isDay = true;
            a.sun->color = glm::vec4(1.0f);
            for (auto& lamp : a.streetLamps)
                lamp->isOn = 0;
        }
        a.player->distance = 10.0f;
        a.player->lateralOffset = 0.0f;
        a.player->Update(0.0f);
        a.coins->Reset();
        for (ParticleInstance& drop : a.rain->instances)
            drop.alive = 0;
        a.rain->aliveCount = 0;
        a.rain->spawnTimer = 0.0f;
        a.rain->lastUsed = 0;
        a.cameraController->viewIndex = 0;
        a.cameraController->offset = a.cameraController->views[0];
        a.cameraController->update = &CameraController::FollowUpdate;
        a.cameraController->smoothedPosition = glm::vec3(-30.0f, 0.0f, -200.0f);
        a.camera->SetPose(a.path->PointAt(0.0f, glm::vec2(0.0f)), glm::vec3(0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
        random = platform::Lcg15();
        // The clear colour the game's set-up leaves, which pictures of the text
        // alone change.
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    }

    // Runs `frames` updates of `frameMs` each, with `key` held during the first.
    void Drive(int frames, double frameMs, platform::Key key = platform::Key::Count)
    {
        for (int i = 0; i < frames; ++i) {
            if (i == 0 && key != platform::Key::Count)
                keys.Press(key);
            app->frameTime = frameMs;
            app->Update();
            keys.ReleaseAll();
        }
    }

    // One rendered frame, RGBA bottom row first.
    std::vector<uint8_t> Frame()
    {
        testsupport::OffscreenTarget target(kWidth, kHeight);
        app->Render();
        return target.ReadPixels();
    }

    Application* app = nullptr;
    testsupport::ScriptedKeyboard keys;
    testsupport::ScriptedCursor cursor;
    testsupport::MessageRecorder messages;
    platform::Lcg15 random;
};

} // namespace scenetest
