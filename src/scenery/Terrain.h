#pragma once
// The ground: one flat square under the course, drawn 0.1 units below y = 0 so
// the road never fights it for depth. Two ground textures, each tiled at its
// own factor, are mixed by a blend map (tiled at the map factor) in the terrain
// program and lit by every light of the scene. A course may cover the ground
// with one of the two alone (Cover); nothing else changes after creation.
//
// Lit by chunks (LightByChunks; the mesh made by CreateTiledPlaneMesh), the
// ground is drawn as runs of tiles (LitMeshChunks): tiles outside the view are
// left out, and ground far from every lamp pays for the sun alone.
#include "lighting/LightSlotPrograms.h"
#include "lighting/LitMeshChunks.h"
#include "render/ShadingLevel.h"
#include "scenery/TerrainLayer.h"
#include "track/Course.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

class Camera;
class CTexture;
class MatrixStack;
class Mesh;
class ShaderProgram;

class Terrain {
public:
    static constexpr float kDrop = 0.1f;

    // Takes the first two layers: the first is texture1, the second texture2.
    Terrain(std::shared_ptr<Mesh> mesh, std::shared_ptr<CTexture> terrainMap, const std::vector<TerrainLayer>& layers,
            float mapFactor, ShaderProgram* program);

    // Leaves the terrain program current, units 0 to 2 holding map, texture1 and
    // texture2, and the stack as it came. Below ShadingLevel::Full, with lean
    // programs given (ShadeLean), the sun and the haze are shaded per vertex.
    void Render(MatrixStack& stack, Camera& camera, ShadingLevel level = ShadingLevel::Full);

    // From now on the mesh is drawn in chunks of `trianglesPerChunk` triangles,
    // with `chunkPrograms` built from the terrain's stages (kept by a
    // LightSlotProgramSet that outlives the terrain).
    void LightByChunks(int trianglesPerChunk, LightSlotPrograms& chunkPrograms);
    // The sizes of the program that lights the ground by the sun per vertex,
    // for the levels below Full; only with the chunks (LightByChunks). Until a
    // size is linked its chunks are drawn at the full level.
    void ShadeLean(LightSlotPrograms& leanPrograms);
    // The blend of the first two layers (Meadow), or the first (Grass) or the
    // second (Dirt) alone, each at its own tiling.
    void Cover(Ground ground);

    // Declared so that destruction lets go of texture2, texture1, the map, then the mesh.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<CTexture> terrainMap;
    std::shared_ptr<CTexture> texture1;
    std::shared_ptr<CTexture> texture2;
    float mapFactor = 0.0f;
    float terrainFactor1 = 0.0f;
    float terrainFactor2 = 0.0f;
    ShaderProgram* program = nullptr; // not owned
    LightSlotPrograms* slotPrograms = nullptr; // not owned; with the chunks, only when lit by chunks
    LightSlotPrograms* leanPrograms = nullptr; // not owned; only once ShadeLean was called
    std::unique_ptr<LitMeshChunks> chunks;
    // The layers given at creation, which Cover chooses from.
    std::vector<TerrainLayer> layers;

private:
    void SetUniforms(const ShaderProgram& target, const glm::mat4& modelView, const Camera& camera) const;
};
