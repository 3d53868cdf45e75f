#pragma once
// The game's random draws: integers 0 to 32767, the same sequence on every run.
// The C library's rand() on Linux has a far larger range, so the default source
// is a small 15-bit linear congruential generator of our own.
#include <cstdint>

namespace platform {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Next() = 0; // 0 to 32767 inclusive
};

class Lcg15 : public RandomSource {
public:
    explicit Lcg15(uint32_t seed = 1) : state(seed) {}
    // Where the sequence stands: Lcg15(State()) draws what this one draws next.
    uint32_t State() const { return state; }
    int Next() override
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7FFFu);
    }

private:
    uint32_t state;
};

RandomSource& GetRandom();
// The game's own sequence, whichever source is installed: a lap's recording
// keeps where it stands, so that the lap's playback draws the same rain.
const Lcg15& DefaultRandom();
void SetRandom(RandomSource* source); // nullptr restores the default sequence

inline int Rand15() { return GetRandom().Next(); }

} // namespace platform
