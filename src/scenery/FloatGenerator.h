#pragma once
// A source of float values for particle properties (a drop's size, its speed).
// The concrete kinds are ConstantFloatGenerator and RandomFloatGenerator.

class FloatGenerator {
public:
    virtual ~FloatGenerator() = default;
    virtual float Generate() = 0;
};
