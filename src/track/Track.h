#pragma once
// The road: an 8-unit-wide textured strip along the course, one mesh per
// piece, built and uploaded once and drawn every frame with the tile-path
// program and the scene's lights. The texture repeats every 60 units of
// distance from the start of the course, continuously across pieces.
//
// Lit by chunks (LightByChunks), each piece is drawn in runs of a few metres
// (LitMeshChunks): what is out of view is left out, and each run pays only for
// the lights that reach it.
#include "lighting/LightSlotPrograms.h"
#include "lighting/LitMeshChunks.h"
#include "track/PathSegment.h"

#include <memory>
#include <vector>

class Camera;
class CTexture;
class Mesh;
class MatrixStack;
class ShaderProgram;

class Track {
public:
    // Needs a current GL context: builds and uploads every strip and sets the
    // texture's sampler to repeat with trilinear minification.
    Track(const std::vector<std::shared_ptr<PathSegment>>& segments, float width, std::shared_ptr<CTexture> texture,
          ShaderProgram* program);

    void Render(MatrixStack& stack, Camera& camera);

    // From now on each piece is drawn in chunks of `trianglesPerChunk`
    // triangles, with `chunkPrograms` built from the road's stages (kept by
    // a LightSlotProgramSet that outlives the road).
    void LightByChunks(int trianglesPerChunk, LightSlotPrograms& chunkPrograms);

    // In this order so that destruction lets go of the texture first, then the
    // meshes (deleting their GL objects), then the pieces.
    std::vector<std::shared_ptr<PathSegment>> segments;
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::shared_ptr<CTexture> texture;
    float width;
    ShaderProgram* program; // not owned
    LightSlotPrograms* slotPrograms = nullptr; // not owned; with the chunks, only when lit by chunks
    std::vector<LitMeshChunks> chunks;               // one per mesh
};
