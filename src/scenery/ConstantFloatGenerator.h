/*
 * Hands back the number given at construction on each call, with no random draw.
 */
#pragma once
// Always the same value.
#include "scenery/FloatGenerator.h"

class ConstantFloatGenerator : public FloatGenerator {
public:
    explicit ConstantFloatGenerator(float v) : value(v) {}
    float Generate() override { return value; }

    float value;
};
