#pragma once
// Which lights of the registry one draw needs: bit i of `points` is point
// light i, bit i of `spots` spot light i.
#include <cstddef>
#include <cstdint>

// The shaders' array sizes: lights beyond them never reach a fragment.
inline constexpr size_t kShaderPointLights = 16;
inline constexpr size_t kShaderSpotLights = 4;

struct LightSelection {
    uint32_t points = 0;
    uint32_t spots = 0;
    bool operator==(const LightSelection& other) const { return points == other.points && spots == other.spots; }
    bool operator!=(const LightSelection& other) const { return !(*this == other); }
};
