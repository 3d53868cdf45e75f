#include "gameplay/CameraController.h"

#include "platform/Keyboard.h"
#include "render/Camera.h"

CameraController::CameraController(std::shared_ptr<PlayerController> followed, Camera* viewCamera,
                                   std::vector<glm::vec3> followViews)
    : player(std::move(followed)), camera(viewCamera), views(std::move(followViews))
{
    if (views.empty()) {
        update = &CameraController::FreeUpdate;
    } else {
        offset = views[0];
        update = &CameraController::FollowUpdate;
    }
}

void CameraController::CycleView()
{
    if (!platform::TakeKeyPress(platform::Key::V))
        return;
    const int n = static_cast<int>(views.size());
    viewIndex = (viewIndex + 1) % (n + 1);
    if (viewIndex == n) {
        update = &CameraController::FreeUpdate;
    } else {
        offset = views[viewIndex];
        update = &CameraController::FollowUpdate;
    }
}

void CameraController::Update(float frameTimeMs)
{
    (this->*update)(frameTimeMs);
}

void CameraController::FollowUpdate(float)
{
    if (!player || !camera)
        return;
    const PlayerController& car = *player;
    // Offsets hang off the centre line, so steering does not swing the camera.
    const glm::vec3 target = car.centre + offset.x * car.forward + offset.z * car.side + glm::vec3(0.0f, offset.y, 0.0f);
    smoothedPosition = target * 0.1f + smoothedPosition * 0.9f;
    camera->SetPose(smoothedPosition, car.centre + glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
}

void CameraController::FreeUpdate(float frameTimeMs)
{
    if (camera)
        camera->Update(frameTimeMs);
}
