/*
 * Holds the active view as a member function pointer, so Update calls the right mode without
 * testing the index. SelectView sets the index and pointer together, and the offset for follow
 * views; CycleView goes through it too. Both modes do nothing without a camera.
 */
#include "gameplay/CameraController.h"

#include "platform/Keyboard.h"
#include "render/Camera.h"

#include <algorithm>

CameraController::CameraController(std::shared_ptr<PlayerController> followed, Camera* viewCamera,
                                   std::vector<glm::vec3> followViews)
    : player(std::move(followed)), camera(viewCamera), views(std::move(followViews))
{
    SelectView(0);
}

void CameraController::CycleView()
{
    if (!platform::TakeKeyPress(platform::Key::V))
        return;
    // The free view takes one extra slot: with four views, (4 + 1) % 5 returns to 0.
    SelectView((viewIndex + 1) % (static_cast<int>(views.size()) + 1));
}

void CameraController::SelectView(int index)
{
    const int n = static_cast<int>(views.size());
    viewIndex = std::clamp(index, 0, n);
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
    // Kept across view changes, so the camera glides to a new offset instead of jumping.
    smoothedPosition = target * 0.1f + smoothedPosition * 0.9f;
    camera->SetPose(smoothedPosition, car.centre + glm::vec3(0.0f, 2.0f, 0.0f), glm::vec3(0.0f, 1.0f, 0.0f));
}

void CameraController::FreeUpdate(float frameTimeMs)
{
    if (camera)
        camera->Update(frameTimeMs);
}
