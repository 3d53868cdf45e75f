#pragma once
// Where the camera is each frame. Four follow views, each an offset in the car's
// own frame (along its heading, straight up, along its side), and a free view
// flown with mouse and keys. V steps round the ring 0, 1, 2, 3, free, 0, once
// per press. A follow view glides 10% of the way to its target every frame and
// looks at a point 2 above the centre line at the car's distance.
#include "gameplay/PlayerController.h"

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

class Camera;

class CameraController {
public:
    using Mode = void (CameraController::*)(float frameTimeMs);

    // Without follow views the controller is in the free view from the start.
    CameraController(std::shared_ptr<PlayerController> player, Camera* camera,
                     std::vector<glm::vec3> views = FollowViews());

    // The game's four follow views, in ring order, each
    // (along the car's heading, up, along its side); negative along the heading is behind.
    static std::vector<glm::vec3> FollowViews()
    {
        return {
            {-6.0f, 5.0f, 0.0f},  // behind and above
            {-1.0f, 15.0f, 0.0f}, // high above, looking down
            {-1.0f, 2.0f, 10.0f}, // beside, on the driver's left
            {-1.0f, 2.0f, -10.0f} // beside, on the driver's right
        };
    }

    // The V key: one step of the ring per press.
    void CycleView();
    // Puts the controller in view `index` of the ring: a follow view below the
    // number of views, the free view at it (and past it; below 0, the first).
    void SelectView(int index);
    void Update(float frameTimeMs);
    void FollowUpdate(float frameTimeMs); // the frame time plays no part: the glide is per frame
    void FreeUpdate(float frameTimeMs);

    Mode update = &CameraController::FollowUpdate;
    std::shared_ptr<PlayerController> player;
    Camera* camera = nullptr;
    std::vector<glm::vec3> views;
    int viewIndex = 0; // equal to the number of views in the free view
    glm::vec3 offset{0.0f};
    glm::vec3 smoothedPosition{-30.0f, 0.0f, -200.0f};
};
