/*
 * Reads the platform clock's counter at Start and again at Elapsed, which leaves the start in
 * place, and gives the difference in milliseconds.
 */
#include "app/FrameTimer.h"

#include "platform/Clock.h"

void FrameTimer::Start()
{
    running = true;
    start = platform::GetClock().Counter();
}

double FrameTimer::Elapsed()
{
    if (!running)
        return 0.0;
    const platform::Clock& clock = platform::GetClock();
    const int64_t frequency = clock.Frequency();
    end = clock.Counter();
    if (frequency <= 0)
        return 0.0;
    // At a frequency of 10000, 160 ticks give 160 * 1000 / 10000 = 16 ms.
    return (static_cast<double>(end) - static_cast<double>(start)) * 1000.0 / static_cast<double>(frequency);
}
