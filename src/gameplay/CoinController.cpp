#include "gameplay/CoinController.h"

#include "render/Camera.h"
#include "render/CurrentContext.h"
#include "render/Frustum.h"
#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/OpenAssetImportMesh.h"
#include "render/ShaderProgram.h"
#include "track/BuiltInCourses.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>

namespace {

constexpr GLuint kInstanceBinding = 3;

} // namespace

std::vector<glm::vec3> CoinPlacements() { return OriginalCourse().coins; }

CoinController::CoinController(OpenAssetImportMesh* coinModel, const std::shared_ptr<Path>& path,
                               const std::vector<glm::vec3>& coinPlacements, std::shared_ptr<PlayerController> car,
                               ShaderProgram* particleProgram, OpenAssetImportMesh* coinFarModel)
    : model(coinModel),
      farModel(coinFarModel),
      program(particleProgram),
      player(std::move(car)),
      instances(coinPlacements.size()),
      placements(coinPlacements),
      sight(coinPlacements.size(), kHidden)
{
    for (size_t i = 0; i < placements.size(); ++i) {
        const glm::vec3& place = placements[i];
        ParticleInstance& coin = instances[i];
        coin.alive = 1;
        if (path) {
            coin.position = path->PointAt(place.x, glm::vec2(place.z, place.y));
            const glm::vec3 f = glm::normalize(path->TangentAt(place.x));
            // Stood upright across the road: a quarter turn about the road's horizontal side.
            coin.rotation = glm::vec4(glm::cross(f, glm::vec3(0.0f, 1.0f, 0.0f)), glm::half_pi<float>());
        }
        coin.scale = glm::vec3(0.5f);
    }

    if (HasCurrentGLContext() && !instances.empty()) {
        if (model)
            CurrentGLState().BindVertexArray(model->vao);
        glGenBuffers(1, &instanceBuffer);
        glBindBuffer(GL_SHADER_STORAGE_BUFFER, instanceBuffer);
        glBufferData(GL_SHADER_STORAGE_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance)),
                     instances.data(), GL_STATIC_DRAW);
    }
}

CoinController::~CoinController()
{
    if (instanceBuffer != 0 && HasCurrentGLContext())
        glDeleteBuffers(1, &instanceBuffer);
}

void CoinController::CheckPickUp()
{
    if (!player)
        return;
    const float d = player->distance;
    const float a = player->lateralOffset;
    for (size_t i = 0; i < instances.size(); ++i) {
        if (instances[i].alive == 0)
            continue;
        if (std::fabs(d - placements[i].x) < kReachAlong && std::fabs(a - placements[i].z) < kReachAcross) {
            ++collected;
            instances[i].alive = 0;
            RefreshBuffer();
            return;
        }
    }
}

void CoinController::Reset()
{
    for (ParticleInstance& coin : instances)
        coin.alive = 1;
    collected = 0;
    RefreshBuffer();
}

bool CoinController::MayShow(const Frustum& view, size_t i) const
{
    const ParticleInstance& coin = instances[i];
    if (coin.alive == 0)
        return false;
    const float scale = std::max({std::fabs(coin.scale.x), std::fabs(coin.scale.y), std::fabs(coin.scale.z)});
    const glm::vec3 round(model->reach * scale);
    return view.MayShow(coin.position - round, coin.position + round);
}

void CoinController::RefreshBuffer()
{
    if (instanceBuffer == 0)
        return;
    const GLsizeiptr bytes = static_cast<GLsizeiptr>(instances.size() * sizeof(ParticleInstance));
    if (model)
        CurrentGLState().BindVertexArray(model->vao);
    glBindBuffer(GL_SHADER_STORAGE_BUFFER, instanceBuffer);
    glBufferData(GL_SHADER_STORAGE_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_SHADER_STORAGE_BUFFER, 0, bytes, instances.data());
}

void CoinController::Render(MatrixStack& stack, const Camera& camera)
{
    if (!program || !model)
        return;
    CurrentGLState().Apply(DrawState::Opaque());
    program->Use();
    glBindBufferBase(GL_SHADER_STORAGE_BUFFER, kInstanceBinding, instanceBuffer);
    // The records hold world positions: no model transform.
    stack.Push();
    const glm::mat4& view = stack.Top();
    program->SetUniform("matrices.projMatrix", camera.perspective);
    program->SetUniform("matrices.modelViewMatrix", view);
    // The rain, drawn with the same program, may have left it sparse.
    program->SetUniform("instanceStride", 1);
    program->SetUniform("streakWidth", 1.0f);
    // Every copy of the coin goes through the vertex stage, on a software
    // renderer on the game's own thread, wherever the coin stands: only the
    // coins that may show are drawn, the far ones with the far model. Each
    // model draws its runs in list order, as one pass over them all would.
    const Frustum frustum(camera.perspective * view);
    // Near and far only when both loaded: one alone would leave some coins out.
    const bool farToo = farModel && !farModel->parts.empty() && !model->parts.empty();
    constexpr float kFarSquared = kFarDistance * kFarDistance;
    for (size_t i = 0; i < instances.size(); ++i) {
        if (!MayShow(frustum, i)) {
            sight[i] = kHidden;
            continue;
        }
        const glm::vec3 seen(view * glm::vec4(instances[i].position, 1.0f));
        sight[i] = farToo && glm::dot(seen, seen) >= kFarSquared ? kFar : kNear;
    }
    DrawRuns(*model, kNear);
    if (farToo)
        DrawRuns(*farModel, kFar);
    stack.Pop();
}

void CoinController::DrawRuns(OpenAssetImportMesh& mesh, uint8_t which)
{
    size_t run = 0; // the first coin of the run under way
    for (size_t i = 0; i <= sight.size(); ++i) {
        if (i < sight.size() && sight[i] == which)
            continue;
        if (i > run) {
            program->SetUniform("firstInstance", static_cast<int>(run));
            mesh.DrawInstanced(static_cast<int32_t>(i - run));
        }
        run = i + 1;
    }
}
