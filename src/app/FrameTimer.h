#pragma once
// Measures one frame: started before the update, read after the buffer swap.
#include <cstdint>

class FrameTimer {
public:
    void Start();
    // Milliseconds since the last Start; 0 when the timer never started.
    double Elapsed();

    int64_t start = 0;
    int64_t end = 0;
    bool running = false;
};
