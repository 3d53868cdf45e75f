#pragma once
// The GPU buffers of one mesh of an imported model.
#include <cstdint>

struct ModelPart {
    static constexpr uint32_t kNone = 0xFFFFFFFFu;

    uint32_t vbo = kNone;
    uint32_t ibo = kNone;
    uint32_t indexCount = 0;
    uint32_t materialIndex = kNone;
};
