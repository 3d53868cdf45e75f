/*
 * Hands out the clock in use: SDL's performance counter and delay, unless SetClock has installed
 * another. A replacement is kept as a bare pointer, so it must live until it is replaced.
 */
#include "platform/Clock.h"

#include <SDL.h>

namespace platform {
namespace {

class SystemClock : public Clock {
public:
    int64_t Counter() const override { return static_cast<int64_t>(SDL_GetPerformanceCounter()); }
    int64_t Frequency() const override { return static_cast<int64_t>(SDL_GetPerformanceFrequency()); }
    void Sleep(unsigned milliseconds) override { SDL_Delay(milliseconds); }
};

SystemClock systemClock;
Clock* current = &systemClock;

} // namespace

Clock& GetClock() { return *current; }
void SetClock(Clock* clock) { current = clock ? clock : &systemClock; }

} // namespace platform
