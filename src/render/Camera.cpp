#include "render/Camera.h"

#include "platform/Cursor.h"
#include "platform/Keyboard.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The mouse is held at this screen point while the free view is active.
const glm::ivec2 kMouseRest{400, 300};

// Below this length a cross product with the up vector gives no usable direction.
constexpr float kDegenerate = 1e-6f;

} // namespace

void Camera::SetPose(const glm::vec3& p, const glm::vec3& v, const glm::vec3& u)
{
    // The eye never sits on its view point: the view would have no direction, and
    // the free view's turns and moves could never give it one again. Such a pose
    // keeps looking the way the camera looked (down -z if it never looked anywhere).
    const glm::vec3 before = viewPoint - position;
    position = p;
    viewPoint = v;
    if (glm::length(v - p) <= kDegenerate)
        viewPoint = p + (glm::length(before) > kDegenerate ? glm::normalize(before) : glm::vec3(0.0f, 0.0f, -1.0f));
    upVector = u;
}

void Camera::SetPerspective(float fovY, float aspect, float nearPlane, float farPlane)
{
    perspective = glm::perspective(fovY, aspect, nearPlane, farPlane);
}

void Camera::SetOrthographic(float width, float height)
{
    orthographic = glm::ortho(0.0f, width, 0.0f, height);
}

void Camera::Update(double elapsed)
{
    const glm::vec3 side = glm::cross(viewPoint - position, upVector);
    // Looking straight along the up vector has no side; keep the last good one.
    if (glm::length(side) > kDegenerate)
        sideVector = glm::normalize(side);
    TurnByMouse();
    TurnByStick(elapsed);
    MoveByKeys(elapsed);
}

void Camera::TurnByMouse()
{
    platform::Cursor& cursor = platform::GetCursor();
    const glm::ivec2 at = cursor.GetPosition();
    if (at == kMouseRest)
        return;
    cursor.SetPosition(kMouseRest);

    const float yaw = static_cast<float>(kMouseRest.x - at.x) / 10000.0f * 180.0f / 3.1415927f;
    const float pitch = static_cast<float>(kMouseRest.y - at.y) / 10000.0f * 180.0f / 3.1415927f;
    Turn(yaw, pitch);
}

void Camera::TurnByStick(double elapsed)
{
    const platform::Stick look = platform::CurrentInput().look;
    if (look.x == 0.0f && look.y == 0.0f)
        return;
    const float step = kStickTurnRate * static_cast<float>(elapsed / 1000.0);
    // Pushed right turns right, pushed forward looks up, as the mouse does.
    Turn(-look.x * step, look.y * step);
}

void Camera::Turn(float yaw, float pitch)
{
    // The pitch is measured from the view itself, so that a turn never takes the
    // view past kMaxPitch, whatever pose the follow views left behind: a step that
    // would is shortened to what is left, and the side vector never vanishes.
    const glm::vec3 view = viewPoint - position;
    const glm::vec3 axis = glm::cross(view, upVector);
    if (glm::length(axis) > kDegenerate && glm::length(upVector) > 0.0f) {
        const float sine = glm::dot(glm::normalize(view), glm::normalize(upVector));
        const float current = std::asin(std::clamp(sine, -1.0f, 1.0f));
        float applied = 0.0f;
        if (pitch > 0.0f)
            applied = std::min(pitch, std::max(0.0f, kMaxPitch - current));
        else
            applied = std::max(pitch, std::min(0.0f, -kMaxPitch - current));
        if (applied != 0.0f)
            TurnViewPoint(applied, glm::normalize(axis));
    }

    TurnViewPoint(yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

void Camera::MoveByKeys(double elapsed)
{
    using platform::IsKeyDown;
    using platform::Key;
    if (IsKeyDown(Key::Up) || IsKeyDown(Key::W))
        MoveAlongView(elapsed);
    if (IsKeyDown(Key::Down) || IsKeyDown(Key::S))
        MoveAlongView(-elapsed);
    if (IsKeyDown(Key::Left) || IsKeyDown(Key::A))
        MoveSideways(-elapsed);
    if (IsKeyDown(Key::Right) || IsKeyDown(Key::D))
        MoveSideways(elapsed);
    // The left stick flies the same way, as fast as a key at full deflection.
    const platform::Stick move = platform::CurrentInput().move;
    if (move.y != 0.0f)
        MoveAlongView(move.y * elapsed);
    if (move.x != 0.0f)
        MoveSideways(move.x * elapsed);
}

void Camera::TurnViewPoint(float angle, const glm::vec3& axis)
{
    const glm::vec3 view = viewPoint - position;
    const glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), angle, axis);
    viewPoint = position + glm::vec3(rotation * glm::vec4(view, 1.0f));
}

void Camera::MoveAlongView(double amount)
{
    const glm::vec3 view = viewPoint - position;
    if (glm::length(view) == 0.0f)
        return;
    const float step = static_cast<float>(speed * amount);
    const glm::vec3 direction = glm::normalize(view);
    position += direction * step;
    viewPoint += direction * step;
}

void Camera::MoveSideways(double amount)
{
    const float step = static_cast<float>(speed * amount);
    const float dx = sideVector.x * step;
    const float dz = sideVector.z * step;
    position.x += dx;
    position.z += dz;
    viewPoint.x += dx;
    viewPoint.z += dz;
}
