#pragma once
// The application's scene as the set-up builds it, minus everything that needs
// GL, for tests of the rules: while a RulesScene lives, the scene the
// application held before (another suite's, or none) is kept aside, and it is
// put back when it goes, the car's lamps taken off the light list again.
#include "app/Application.h"
#include "gameplay/CameraController.h"
#include "gameplay/CoinController.h"
#include "gameplay/LapRecorder.h"
#include "gameplay/PlayerController.h"
#include "lighting/DirectionalLight.h"
#include "lighting/LightRegistry.h"
#include "render/Camera.h"
#include "scenery/ParticleSystem.h"
#include "track/CourseLayout.h"

#include <memory>
#include <tuple>
#include <type_traits>
#include <vector>

namespace rulesscene {

// Every drop appears at the emitter and stands still there.
class EmitterPoint : public ParticleSpawnShape {
public:
    glm::vec3 GetPoint() override { return glm::vec3(0.0f); }
};

// One frame of the rules: an update after a frame of `ms`.
inline void Frame(double ms)
{
    Application& a = Application::GetInstance();
    a.frameTime = ms;
    a.Update();
}

// Everything of the application's that a rules scene changes, but the camera.
inline auto Members()
{
    Application& a = Application::GetInstance();
    return std::tie(a.path, a.rain, a.player, a.coins, a.cameraController, a.sun, a.streetLamps, a.finished,
                    a.isDay, a.sceneReady, a.frameTime, a.paused, a.settings, a.menuSettings, a.files.bestLap, a.lap.ms);
}

template <class... T>
std::tuple<std::remove_reference_t<T>...> Copy(std::tuple<T...> members)
{
    return members;
}

} // namespace rulesscene

class RulesScene {
public:
    RulesScene()
        : kept(rulesscene::Copy(rulesscene::Members())),
          camera(Application::GetInstance().camera),
          spotLightCount(spotLights.size())
    {
    }

    ~RulesScene()
    {
        Application& a = Application::GetInstance();
        if (a.camera != camera)
            delete a.camera;
        a.camera = camera;
        rulesscene::Members() = kept;
        a.lap.recorder.reset();
        // So that a scene set up later keeps its own lamps at 0 and 1.
        spotLights.resize(spotLightCount);
    }

    RulesScene(const RulesScene&) = delete;
    RulesScene& operator=(const RulesScene&) = delete;

    // A fresh scene with the given rain, the race at its start by day; the
    // street lamps are the test's. Each call starts over.
    void Build(const ParticleSystemSettings& rainSettings)
    {
        Application& a = Application::GetInstance();
        spotLights.resize(spotLightCount);
        if (a.camera != camera)
            delete a.camera;
        a.path = BuildCoursePath();
        a.rain = std::make_shared<ParticleSystem>(rainSettings, nullptr);
        a.rain->enabled = true;
        a.player = std::make_shared<PlayerController>(a.path, nullptr, nullptr, a.rain);
        a.coins = std::make_shared<CoinController>(nullptr, a.path, CoinPlacements(), a.player, nullptr);
        a.camera = new Camera();
        a.camera->speed = 0.025f;
        a.cameraController = std::make_shared<CameraController>(a.player, a.camera);
        a.sun = std::make_shared<DirectionalLight>();
        a.sun->color = glm::vec4(1.0f);
        a.finished = false;
        a.isDay = true;
        a.sceneReady = true;
        a.paused = false;
        a.files.records = Records{};
        a.lap.ms = 0.0;
        // A new lap, recorded from its first update.
        a.lap.recorder.reset();
    }

private:
    decltype(rulesscene::Copy(rulesscene::Members())) kept;
    Camera* camera;
    size_t spotLightCount;
};
