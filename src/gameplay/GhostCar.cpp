#include "gameplay/GhostCar.h"

#include "gameplay/PlayerController.h"
#include "render/Camera.h"
#include "render/OpenAssetImportMesh.h"
#include "render/Shader.h"
#include "track/Path.h"

#include <GL/glew.h>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <utility>

namespace {

const char* const kVertexFile = "resources\\shaders\\ghostShader.vert";
const char* const kFragmentFile = "resources\\shaders\\ghostShader.frag";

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

// The GL state the ghost changes, as it found it.
class KeptState {
public:
    KeptState()
    {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        blend = glIsEnabled(GL_BLEND);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
        glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
        cull = glIsEnabled(GL_CULL_FACE);
        glGetIntegerv(GL_CULL_FACE_MODE, &cullFace);
    }
    ~KeptState()
    {
        glUseProgram(static_cast<GLuint>(program));
        Switch(GL_BLEND, blend);
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        Switch(GL_DEPTH_TEST, depthTest);
        glDepthFunc(static_cast<GLenum>(depthFunc));
        glDepthMask(depthWrites);
        Switch(GL_CULL_FACE, cull);
        glCullFace(static_cast<GLenum>(cullFace));
    }
    KeptState(const KeptState&) = delete;
    KeptState& operator=(const KeptState&) = delete;

private:
    static void Switch(GLenum capability, GLboolean on)
    {
        if (on)
            glEnable(capability);
        else
            glDisable(capability);
    }

    GLint program = 0;
    GLboolean blend = GL_FALSE;
    GLint blendSrcRgb = GL_ONE, blendDstRgb = GL_ZERO, blendSrcAlpha = GL_ONE, blendDstAlpha = GL_ZERO;
    GLboolean depthTest = GL_FALSE;
    GLint depthFunc = GL_LESS;
    GLboolean depthWrites = GL_TRUE;
    GLboolean cull = GL_FALSE;
    GLint cullFace = GL_BACK;
};

} // namespace

GhostCar::GhostCar(std::shared_ptr<Path> coursePath, OpenAssetImportMesh* carModel)
    : path(std::move(coursePath)), model(carModel)
{
    Shader vertex;
    Shader fragment;
    vertex.Load(kVertexFile, GL_VERTEX_SHADER);
    fragment.Load(kFragmentFile, GL_FRAGMENT_SHADER);
    program.Create();
    program.Attach(vertex);
    program.Attach(fragment);
    program.Link();
}

GhostCar::~GhostCar() = default;

void GhostCar::Render(const std::shared_ptr<const LapRecording>& best, double lapMs, const glm::vec3& car,
                      const glm::mat4& view, const Camera& camera)
{
    if (best != followed) {
        followed = best;
        lap = best ? std::make_unique<GhostLap>(*best, path) : nullptr;
    }
    if (!lap || !model || !path || !program.HasBothStages())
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

    const KeptState kept;
    program.Use();
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_FALSE);
    // Only the near side of the body: the far side through it would muddle the shape.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    program.SetUniform("matrices.projMatrix", camera.perspective);
    program.SetUniform("matrices.modelViewMatrix", view * placed);
    program.SetUniform("modelTexture", 0);
    program.SetUniform("tint", kTint);
    program.SetUniform("glow", kGlow);
    program.SetUniform("faceAlpha", kFaceAlpha * fade);
    program.SetUniform("edgeAlpha", kEdgeAlpha * fade);
    model->Draw();
}
