/*
 * Draws the ground with two tiled textures and a map, either whole with the scene's lights or in
 * chunks that each use a program sized for their lights. Cover picks the textures, LightByChunks
 * turns on the chunked path and ShadeLean adds a second set of programs to it. Render then chooses
 * the path, and both go through SetUniforms. The program given at construction must not be null,
 * since both paths use it.
 */
#include "scenery/Terrain.h"

#include "lighting/LightRegistry.h"
#include "render/CTexture.h"
#include "render/Camera.h"
#include "render/GLStateCache.h"
#include "render/MatrixStack.h"
#include "render/Mesh.h"
#include "render/ShaderProgram.h"

Terrain::Terrain(std::shared_ptr<Mesh> groundMesh, std::shared_ptr<CTexture> map,
                 const std::vector<TerrainLayer>& given, float factor, ShaderProgram* terrainProgram)
    : mesh(std::move(groundMesh)), terrainMap(std::move(map)), mapFactor(factor), program(terrainProgram),
      layers(given)
{
    Cover(Ground::Meadow);
}

// Meadow takes layers 0 and 1, Dirt takes layer 1 twice and Grass layer 0 twice. A layer missing
// from the list leaves that texture and its factor as they were.
void Terrain::Cover(Ground ground)
{
    const auto use = [this](std::shared_ptr<CTexture>& texture, float& factor, size_t layer) {
        if (layer < layers.size()) {
            texture = layers[layer].texture;
            factor = layers[layer].tilingFactor;
        }
    };
    use(texture1, terrainFactor1, ground == Ground::Dirt ? 1 : 0);
    use(texture2, terrainFactor2, ground == Ground::Grass ? 0 : 1);
}

void Terrain::LightByChunks(int trianglesPerChunk, LightSlotPrograms& chunkPrograms)
{
    // Without a mesh there is nothing to cut, and Render stays on the whole-mesh path.
    if (!mesh)
        return;
    chunks = std::make_unique<LitMeshChunks>(*mesh, trianglesPerChunk);
    slotPrograms = &chunkPrograms;
}

void Terrain::ShadeLean(LightSlotPrograms& lean)
{
    // Takes effect only after LightByChunks has made the chunks; called earlier, it does nothing.
    if (chunks)
        leanPrograms = &lean;
}

void Terrain::SetUniforms(const ShaderProgram& target, const glm::mat4& modelView, const Camera& camera) const
{
    // These sampler numbers must match the units Render binds the three textures to.
    target.SetUniform("terrainMap", 0);
    target.SetUniform("texture1", 1);
    target.SetUniform("texture2", 2);
    target.SetUniform("mapFactor", mapFactor);
    target.SetUniform("terrainFactor1", terrainFactor1);
    target.SetUniform("terrainFactor2", terrainFactor2);
    target.SetUniform("camPosition", camera.position);
    target.SetUniform("matrices.modelViewMatrix", modelView);
    target.SetUniform("matrices.projMatrix", camera.perspective);
}

void Terrain::Render(MatrixStack& stack, Camera& camera, ShadingLevel level)
{
    CurrentGLState().Apply(DrawState::Opaque());
    if (terrainMap)
        terrainMap->Bind(0);
    if (texture1)
        texture1->Bind(1);
    if (texture2)
        texture2->Bind(2);

    stack.Push();
    stack.Translate(glm::vec3(0.0f, -kDrop, 0.0f));
    if (chunks && slotPrograms) {
        // The chunk boxes are where the lighting sees the ground (y = 0); the
        // matrix adds the drop for the screen.
        const glm::mat4 modelView = stack.Top();
        // Any level other than Full takes the lean programs, if they were given; otherwise the
        // normal sizes serve all levels.
        LightSlotPrograms& sized = level != ShadingLevel::Full && leanPrograms ? *leanPrograms : *slotPrograms;
        chunks->Draw(*mesh, camera.perspective * modelView, sized, *program,
                     [&](const ShaderProgram& used) { SetUniforms(used, modelView, camera); });
        // The chunks may have left a sized program current, so the full one is made current again,
        // as on the other path.
        program->Use();
    } else {
        program->Use();
        UploadLights(*program);
        SetUniforms(*program, stack.Top(), camera);
        if (mesh)
            mesh->Draw();
    }
    stack.Pop();
}

