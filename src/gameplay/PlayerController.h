#pragma once
// The player's car. It is not simulated freely: it rides on the course at a
// constant speed, at a distance along the centre line and a lateral offset that
// the steering keys change within the road. Everything else (position, heading,
// the two front lamps, the rain emitter above the road ahead) is derived from
// the path every update. F switches both lamps, once per press. A controller's
// stick steers like the keys, as hard as it is pushed: full deflection is as
// fast as a key, never faster, keys and stick together included.
//
// Update needs no GL; Render draws the car model with the basic-light program,
// lit by every light or, lit by slots, by a size of it for the lights that
// reach the car (LitCopy).
#include "lighting/SpotLight.h"
#include "scenery/ParticleSystem.h"
#include "track/Path.h"

#include <glm/vec3.hpp>

#include <memory>

class Camera;
class LightSlotPrograms;
class MatrixStack;
class OpenAssetImportMesh;
class ShaderProgram;

class PlayerController {
public:
    // Makes the two lamps and adds them to the scene's spot-light list.
    PlayerController(std::shared_ptr<Path> path, OpenAssetImportMesh* model, ShaderProgram* program,
                     std::shared_ptr<ParticleSystem> rain);

    // How hard the player steers each way this frame, 0 to 1 (a key is 1).
    struct Steering {
        float left = 0.0f;
        float right = 0.0f;
    };
    // From this frame's input: the steering keys and the left stick's sideways deflection.
    static Steering SteeringFromInput();

    // The model's turn that points its +z along `forward` (a unit vector):
    // `angle` radians about `axis`, which is not normalised.
    struct Turn {
        glm::vec3 axis;
        float angle;
    };
    static Turn TurnOnto(const glm::vec3& forward);

    void CreateLamps();
    // frameTimeMs: the duration of the last frame in milliseconds.
    void Update(float frameTimeMs);
    // Where the car, its heading, its lamps and the rain stand at `distance`
    // and `lateralOffset` on the path: the end of every update, and the start
    // on a new road.
    void PlaceOnPath();
    void Render(MatrixStack& stack, const Camera& camera);
    // From now on the car is drawn with a size of `sizes` (the sizes of
    // `program`'s description) for the lights that reach it.
    void LightBySlots(LightSlotPrograms& sizes);

    static constexpr float kMaxLateralOffset = 2.5f; // keeps the car 1.5 inside each edge of the 8-wide road
    static constexpr float kRideHeight = 0.8f;

    std::shared_ptr<Path> path;
    OpenAssetImportMesh* model = nullptr;
    ShaderProgram* program = nullptr;
    glm::vec3 position{0.0f};     // path point at `distance`, offset (lateralOffset, 0.8)
    glm::vec3 forward{0.0f};      // unit tangent at `distance`
    glm::vec3 side{0.0f};         // the car's own +x after its rotation: the driver's left
    glm::vec3 rotationAxis{0.0f}; // turns +z onto `forward`; not normalised
    float rotationAngle = 0.0f;   // radians
    float distance = 10.0f;
    float speed = 10.0f;          // units per second
    float lateralOffset = 0.0f;   // positive to the driver's left
    float steerRate = 5.0f;       // lateral units per second while a steering key is held
    std::shared_ptr<SpotLight> leftLamp;
    std::shared_ptr<SpotLight> rightLamp;
    glm::vec3 centre{0.0f};       // centre-line point at `distance`
    std::shared_ptr<ParticleSystem> rain;
    LightSlotPrograms* slotPrograms = nullptr; // not owned; null: the car with every light

private:
    void Steer(float dt, Steering steering);
    void SwitchLampsOnKey();
    void UpdateHeading();
};
