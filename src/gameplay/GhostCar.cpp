#include "gameplay/GhostCar.h"

#include "gameplay/PlayerController.h"
#include "render/Camera.h"
#include "render/OpenAssetImportMesh.h"
#include "render/GLStateCache.h"
#include "render/ProgramDescription.h"
#include "track/Path.h"

#include <GL/glew.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <utility>

namespace {

// A cold pale blue: no colour of the car's own, nor of the grass, the road or the sky.
const glm::vec3 kTint(0.55f, 0.8f, 1.0f);
const glm::vec3 kGlow(0.45f, 0.45f, 0.35f);
constexpr float kFaceAlpha = 0.22f;
constexpr float kEdgeAlpha = 0.8f;
// The car drives at one speed, so the ghost is always level with it and only
// its side of the road differs. As it comes within a car's width of the
// player's car it fades, and where the two nearly stand together it is gone: a
// hands-off lap follows the best one exactly, and the ghost would lie over the
// car as a pale shell and hide its colours. Centre to centre; the car is under
// 2 units wide.
constexpr float kFadeNear = 0.5f;
constexpr float kFadeFar = 2.0f;

} // namespace

GhostCar::GhostCar(std::shared_ptr<Path> coursePath, OpenAssetImportMesh* carModel)
    : path(std::move(coursePath)), model(carModel)
{
    program.Build(GameProgram("ghostShader"));
}

GhostCar::~GhostCar() = default;

void GhostCar::FollowCourse(std::shared_ptr<Path> coursePath)
{
    path = std::move(coursePath);
    followed.reset();
    lap.reset();
}

void GhostCar::Render(const std::shared_ptr<const LapRecording>& best, double lapMs, const glm::vec3& car,
                      const glm::mat4& view, const Camera& camera)
{
    if (best != followed) {
        followed = best;
        lap = best ? std::make_unique<GhostLap>(*best, path) : nullptr;
    }
    if (!lap || !model || !path || !program.Valid())
        return;
    const std::optional<GhostLap::Pose> pose = lap->At(lapMs);
    if (!pose)
        return;

    const glm::vec3 position =
        path->PointAt(pose->distance, glm::vec2(pose->lateralOffset, PlayerController::kRideHeight));
    const float fade = std::clamp((glm::distance(position, car) - kFadeNear) / (kFadeFar - kFadeNear), 0.0f, 1.0f);
    if (fade <= 0.0f)
        return;
    const PlayerController::Turn turn = PlayerController::TurnOnto(glm::normalize(path->TangentAt(pose->distance)));
    const glm::mat4 placed = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), position), turn.angle, turn.axis),
                                        glm::vec3(kScale));

    program.Use();
    // Over the scene by its alpha, hidden by what stands in front of it, and
    // writing no depth: nothing drawn after it behind it is lost. Only the near
    // side of the body: the far side through it would muddle the shape.
    CurrentGLState().Apply({Blend::AlphaOverFrame, DepthTest::Less, false, true});
    program.SetUniform("matrices.projMatrix", camera.perspective);
    program.SetUniform("matrices.modelViewMatrix", view * placed);
    program.SetUniform("modelTexture", 0);
    program.SetUniform("tint", kTint);
    program.SetUniform("glow", kGlow);
    program.SetUniform("faceAlpha", kFaceAlpha * fade);
    program.SetUniform("edgeAlpha", kEdgeAlpha * fade);
    model->Draw();
}
