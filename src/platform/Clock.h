#pragma once
// A high-resolution counter with its frequency, and a sleep. The frame timer
// reads it; tests replace it to control frame times exactly.
#include <cstdint>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual int64_t Counter() const = 0;
    virtual int64_t Frequency() const = 0;
    virtual void Sleep(unsigned milliseconds) = 0;
};

Clock& GetClock();
void SetClock(Clock* clock); // nullptr restores the system clock

} // namespace platform
