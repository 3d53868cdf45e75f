#pragma once
// The ground: one flat square under the course, drawn 0.1 units below y = 0 so
// the road never fights it for depth. Two ground textures, each tiled at its
// own factor, are mixed by a blend map (tiled at the map factor) in the terrain
// program and lit by every light of the scene. Nothing changes after creation.
#include "scenery/TerrainLayer.h"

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
    // texture2, and the stack as it came.
    void Render(MatrixStack& stack, Camera& camera);

    // Declared so that destruction lets go of texture2, texture1, the map, then the mesh.
    std::shared_ptr<Mesh> mesh;
    std::shared_ptr<CTexture> terrainMap;
    std::shared_ptr<CTexture> texture1;
    std::shared_ptr<CTexture> texture2;
    float mapFactor = 0.0f;
    float terrainFactor1 = 0.0f;
    float terrainFactor2 = 0.0f;
    ShaderProgram* program = nullptr; // not owned
};
