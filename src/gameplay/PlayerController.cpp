/*
 * Moves the car along the course, turns input into steering and draws the car. Update reads the
 * input, shifts the lateral offset, advances the distance and ends in PlaceOnPath, which works out
 * the rest from those two numbers and the path. Render uses the position and rotation left there,
 * so it shows the last placement. The lamps and the rain are shared objects, changed in place for
 * whoever else holds them.
 */
#include "gameplay/PlayerController.h"

#include "lighting/LightRegistry.h"
#include "lighting/LightSlotPrograms.h"
#include "platform/Keyboard.h"
#include "render/Camera.h"
#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"
#include "scenery/LitCopy.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace {

using platform::IsKeyDown;
using platform::Key;

// Below this the axis of the turn from +z onto `forward` has no usable direction.
constexpr float kMinAxisLengthSquared = 1e-12f;

} // namespace

PlayerController::PlayerController(std::shared_ptr<Path> coursePath, OpenAssetImportMesh* carModel,
                                   ShaderProgram* lightProgram, std::shared_ptr<ParticleSystem> rainSystem)
    : path(std::move(coursePath)), model(carModel), program(lightProgram), rain(std::move(rainSystem))
{
    // Reads the member path, so it has to run after the initialiser list; coursePath has been
    // moved from by now.
    CreateLamps();
}

void PlayerController::CreateLamps()
{
    leftLamp = std::make_shared<SpotLight>();
    leftLamp->isOn = 1;
    leftLamp->color = glm::vec4(77.0f / 255.0f, 238.0f / 255.0f, 234.0f / 255.0f, 1.0f);
    leftLamp->ambient = 0.9f;
    leftLamp->diffuse = 0.7f;
    leftLamp->specular = 0.9f;
    // Without a path the lamps start at the origin, and PlaceOnPath leaves them there until there
    // is one.
    leftLamp->position = path ? path->PointAt(0.0f, glm::vec2(0.0f, 10.0f)) : glm::vec3(0.0f);
    leftLamp->range = 20.0f;
    leftLamp->attenuation = {1.0f, 1.0f, 0.0f};
    leftLamp->cutOffAngle = glm::radians(40.0f);
    leftLamp->expFactor = 1.0f;
    AddLight(leftLamp);

    // Copied once every field is set, so the lamps start alike but are two lights, each with its
    // own position and switch.
    rightLamp = std::make_shared<SpotLight>(*leftLamp);
    AddLight(rightLamp);
}

PlayerController::Steering PlayerController::SteeringFromInput()
{
    const float stick = platform::CurrentInput().move.x;
    Steering steering;
    // A stick at -0.4 gives left 0.4 and right 0. A key replaces the stick's share on its side
    // instead of adding to it, so the two together still give 1.
    steering.left = IsKeyDown(Key::Left) || IsKeyDown(Key::A) ? 1.0f : std::max(0.0f, -stick);
    steering.right = IsKeyDown(Key::Right) || IsKeyDown(Key::D) ? 1.0f : std::max(0.0f, stick);
    return steering;
}

// With both sides at 1, dt 0.1 and the car at the left limit of 2.5, the left step stays clamped
// at 2.5 and the right step then gives 2.0.
void PlayerController::Steer(float dt, Steering steering)
{
    // Both ways at once: the left step and its clamp come first, then the right step.
    if (steering.left > 0.0f)
        lateralOffset = std::min(lateralOffset + dt * steerRate * steering.left, kMaxLateralOffset);
    if (steering.right > 0.0f)
        lateralOffset = std::max(lateralOffset - dt * steerRate * steering.right, -kMaxLateralOffset);
}

void PlayerController::SwitchLampsOnKey()
{
    if (!platform::TakeKeyPress(Key::F))
        return;
    for (SpotLight* lamp : {leftLamp.get(), rightLamp.get()})
        lamp->isOn = lamp->isOn < 1 ? 1 : 0;
}

PlayerController::Turn PlayerController::TurnOnto(const glm::vec3& forward)
{
    // The cross product of +z and forward; its length is the sine of the angle between them.
    // Forward (1, 0, 0) gives the axis (0, 1, 0) and the angle acos(0), a quarter turn.
    const glm::vec3 axis(-forward.y, forward.x, 0.0f);
    // Heading straight along z: no axis to turn about. Identity for +z, a half
    // turn about y for -z; either way never a NaN.
    if (glm::dot(axis, axis) < kMinAxisLengthSquared)
        return Turn{glm::vec3(0.0f, 1.0f, 0.0f), forward.z < 0.0f ? glm::pi<float>() : 0.0f};
    // Rounding can push a unit vector's z a hair past 1, where acos has no value.
    return Turn{axis, std::acos(std::clamp(forward.z, -1.0f, 1.0f))};
}

void PlayerController::UpdateHeading()
{
    const Turn turnOnto = TurnOnto(forward);
    rotationAxis = turnOnto.axis;
    rotationAngle = turnOnto.angle;
    // glm::rotate normalises the axis itself, so its length does not matter here, but a zero axis
    // would give NaNs; TurnOnto never returns one.
    const glm::mat4 turn = glm::rotate(glm::mat4(1.0f), rotationAngle, rotationAxis);
    side = glm::vec3(turn * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

void PlayerController::Update(float frameTimeMs)
{
    const float dt = frameTimeMs / 1000.0f;
    Steer(dt, SteeringFromInput());
    SwitchLampsOnKey();

    // At the default speed a 16 ms frame adds 0.16 units. The distance grows even when there is no
    // path to place the car on.
    distance += dt * speed;
    PlaceOnPath();
}

void PlayerController::PlaceOnPath()
{
    if (!path)
        return;
    centre = path->PointAt(distance, glm::vec2(0.0f));
    position = path->PointAt(distance, glm::vec2(lateralOffset, kRideHeight));
    // TurnOnto takes the arc cosine of z, which is the angle only for a unit vector.
    forward = glm::normalize(path->TangentAt(distance));
    UpdateHeading();

    if (rain) {
        // The rain falls ahead of the car and above the centre line, whatever the steering.
        rain->position = glm::vec3(forward.x * 5.0f + centre.x, centre.y + 10.0f + forward.y * 5.0f,
                                   centre.z + forward.z * 5.0f);
        rain->UpdateModelMatrix();
    }

    // The lamps sit one unit further along the path than the car and half a unit to either side of
    // it, but point along the heading at the car's own distance.
    leftLamp->position = path->PointAt(distance + 1.0f, glm::vec2(lateralOffset + 0.5f, 0.5f));
    leftLamp->direction = forward;
    rightLamp->position = path->PointAt(distance + 1.0f, glm::vec2(lateralOffset - 0.5f, 0.5f));
    rightLamp->direction = forward;
}

void PlayerController::LightBySlots(LightSlotPrograms& sizes)
{
    // Only the address is kept, so sizes has to outlive its use in Render.
    slotPrograms = &sizes;
}

void PlayerController::Render(MatrixStack& stack, const Camera& camera)
{
    if (!program || !model)
        return;
    CurrentGLState().Apply(DrawState::Opaque());
    const LitCopy car(stack, ObjectTransform{position, rotationAxis, rotationAngle, 1.0f});
    if (slotPrograms)
        slotPrograms->WarmUp([&](const ShaderProgram& used) { car.SetUniforms(used, camera); },
                             [this] { model->Draw(); });
    // UseProgram runs first, as an argument, so the uniforms go to the program it chose, and the
    // draw follows with both in place.
    car.SetUniforms(car.UseProgram(slotPrograms, *program, model->reach), camera);
    model->Draw();
}
