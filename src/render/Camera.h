#pragma once
// Where the viewer stands and looks, plus the scene's two projections. The follow
// views place it with SetPose; the free view calls Update, which turns it with the
// mouse (held at the cursor's rest point (400, 300)) and a controller's right
// stick, and moves it with the arrow/WSAD keys and the left stick.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class Camera {
public:
    void SetPose(const glm::vec3& position, const glm::vec3& viewPoint, const glm::vec3& upVector);
    void SetPerspective(float fovY, float aspect, float nearPlane, float farPlane); // fovY in radians
    void SetOrthographic(float width, float height);

    void Update(double elapsed); // elapsed in milliseconds
    void TurnByMouse();
    void TurnByStick(double elapsed);
    void MoveByKeys(double elapsed);
    // Turns the view up by `pitch` (within kMaxPitch) and then left by `yaw`, radians.
    void Turn(float yaw, float pitch);
    void TurnViewPoint(float angle, const glm::vec3& axis);
    void MoveAlongView(double amount);
    void MoveSideways(double amount);

    // The largest pitch, up or down from the horizontal, that mouse turns reach.
    static constexpr float kMaxPitch = 1.56f;
    // How fast a fully deflected right stick turns the view, radians per second.
    static constexpr float kStickTurnRate = 2.0f;

    glm::vec3 position{0.0f};
    glm::vec3 viewPoint{0.0f};
    glm::vec3 upVector{0.0f};
    glm::vec3 sideVector{0.0f};
    float speed = 0.0f;
    glm::mat4 perspective{1.0f};
    glm::mat4 orthographic{1.0f};
};
