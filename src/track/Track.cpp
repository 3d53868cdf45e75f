/*
 * Turns the course's pieces into road meshes and draws them. The constructor builds and uploads
 * one mesh per piece and sets the texture's sampling. Render then draws whole meshes under the
 * scene's lights or, once LightByChunks has run, the chunks cut from those meshes. Both ways take
 * their uniforms from the same step in Render.
 */
#include "track/Track.h"

#include "lighting/LightRegistry.h"
#include "render/CTexture.h"
#include "render/Camera.h"
#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/Mesh.h"
#include "render/ShaderProgram.h"

// Defined here rather than with the pieces, so the path arithmetic needs no GL.
std::shared_ptr<Mesh> PathSegment::BuildRoadMesh(int n, float width, float vStart) const
{
    const RoadStrip strip = BuildRoadStrip(n, width, vStart);
    return std::make_shared<Mesh>(strip.vertices, strip.indices, MeshLayout::Interleaved);
}

namespace {

constexpr float kTileFactor = 5.0f;

} // namespace

Track::Track(const std::vector<std::shared_ptr<PathSegment>>& pieces, float roadWidth,
             std::shared_ptr<CTexture> roadTexture, ShaderProgram* roadProgram)
    : segments(pieces), meshes(pieces.size()), texture(std::move(roadTexture)), width(roadWidth), program(roadProgram)
{
    float vStart = 0.0f;
    for (size_t i = 0; i < segments.size(); ++i) {
        meshes[i] = segments[i]->BuildRoadMesh(segments[i]->subdivisions, width, vStart);
        // Carries the texture on from piece to piece: after a first piece of 90 units the next one
        // starts at u = 1.5, so the pattern shows no seam.
        vStart += segments[i]->length / PathSegment::kRoadTextureRepeat;
    }
    // Each draw binds its own vertex array, so uploading after all are built is sound.
    for (const auto& mesh : meshes)
        mesh->Upload();

    texture->SetSamplerParameter(GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    texture->SetSamplerParameter(GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    texture->SetSamplerParameter(GL_TEXTURE_WRAP_S, GL_REPEAT);
    texture->SetSamplerParameter(GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void Track::LightByChunks(int trianglesPerChunk, LightSlotPrograms& chunkPrograms)
{
    // Cleared first, so that a second call with another chunk size replaces the chunks instead of
    // adding to them.
    chunks.clear();
    for (const auto& mesh : meshes)
        chunks.emplace_back(*mesh, trianglesPerChunk);
    slotPrograms = &chunkPrograms;
}

void Track::Render(MatrixStack& stack, Camera& camera)
{
    CurrentGLState().Apply(DrawState::Opaque());
    texture->Bind(0);

    // The strips are in world coordinates: the road's own transform is the identity.
    stack.Push();
    stack.Translate(glm::vec3(0.0f));
    stack.Scale(glm::vec3(1.0f));
    const glm::mat4 modelView = stack.Top();
    // Handed to the chunk drawing as well, so that a program used there can be given the same
    // values as the road's own.
    auto prepare = [&](const ShaderProgram& used) {
        used.SetUniform("camPosition", camera.position);
        used.SetUniform("matrices.projMatrix", camera.perspective);
        used.SetUniform("matrices.modelViewMatrix", modelView);
        used.SetUniform("tileFactor", kTileFactor);
    };

    // The count check keeps chunks[i] paired with meshes[i]; if the two differ, the road is drawn
    // as whole meshes.
    if (slotPrograms && chunks.size() == meshes.size()) {
        const glm::mat4 clipFromWorld = camera.perspective * modelView;
        for (size_t i = 0; i < meshes.size(); ++i)
            chunks[i].Draw(*meshes[i], clipFromWorld, *slotPrograms, *program, prepare);
        // Both branches end with the road's own program in use, whatever the chunks were drawn
        // with.
        program->Use();
    } else {
        program->Use();
        UploadLights(*program);
        prepare(*program);
        for (const auto& mesh : meshes)
            mesh->Draw();
    }

    stack.Pop();
}
