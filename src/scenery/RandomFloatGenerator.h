#pragma once
// A value from [min, max], one 15-bit random draw per value; both bounds are
// reachable (a draw of 0 gives min, 32767 gives max).
#include "scenery/FloatGenerator.h"

class RandomFloatGenerator : public FloatGenerator {
public:
    RandomFloatGenerator(float minValue, float maxValue) : min(minValue), max(maxValue) {}
    float Generate() override;

    float min;
    float max;
};
