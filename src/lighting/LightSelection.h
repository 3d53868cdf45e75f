#pragma once
// Which lights of the registry one draw needs: bit i of `points` is point
// light i, bit i of `spots` spot light i.
#include <cstdint>

struct LightSelection {
    uint32_t points = 0;
    uint32_t spots = 0;
    bool operator==(const LightSelection& other) const { return points == other.points && spots == other.spots; }
    bool operator!=(const LightSelection& other) const { return !(*this == other); }
};
