#pragma once
// One ground texture of the terrain and how often it repeats across the square.
#include <memory>

class CTexture;

struct TerrainLayer {
    std::shared_ptr<CTexture> texture;
    float tilingFactor = 1.0f;
};
