#pragma once
// Where the viewer stands and looks, plus the scene's two projections. The follow
// views place it with SetPose; the free view calls Update, which turns it with the
// mouse (held at screen point (400, 300)) and moves it with the arrow/WSAD keys.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

class Camera {
public:
    void SetPose(const glm::vec3& position, const glm::vec3& viewPoint, const glm::vec3& upVector);
    void SetPerspective(float fovY, float aspect, float nearPlane, float farPlane); // fovY in radians
    void SetOrthographic(float width, float height);

    void Update(double elapsed); // elapsed in milliseconds
    void TurnByMouse();
    void MoveByKeys(double elapsed);
    void TurnViewPoint(float angle, const glm::vec3& axis);
    void MoveAlongView(double amount);
    void MoveSideways(double amount);

    // The largest pitch, up or down from the horizontal, that mouse turns reach.
    static constexpr float kMaxPitch = 1.56f;

    glm::vec3 position{0.0f};
    glm::vec3 viewPoint{0.0f};
    glm::vec3 upVector{0.0f};
    glm::vec3 sideVector{0.0f};
    float speed = 0.0f;
    glm::mat4 perspective{1.0f};
    glm::mat4 orthographic{1.0f};
};
