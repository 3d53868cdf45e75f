#pragma once
// How the car moves through one frame of the race. A frame longer than
// kLongestStepMs moves it in equal steps no longer than that, with the coin
// check between them: a 3-unit jump could carry the car over a coin's pick-up
// window (1.5 either side) without ever being inside it. The game and the
// ghost's lap both step this way, so the ghost drives the line its lap drove.
#include "gameplay/PlayerController.h"

class FrameSteps {
public:
    static constexpr float kLongestStepMs = 100.0f;

    explicit FrameSteps(float frameMs);

    // Drives `car` through the frame. Before every step but the first,
    // `betweenSteps()` runs and says whether the race goes on; once it says no
    // (the car is past the end) the frame's remaining steps are dropped.
    template <class BetweenSteps>
    void Drive(PlayerController& car, BetweenSteps betweenSteps) const
    {
        for (int i = 0; i < count; ++i) {
            if (i > 0 && !betweenSteps())
                break;
            car.Update(stepMs);
        }
    }

    int count = 1;
    float stepMs = 0.0f;
};
