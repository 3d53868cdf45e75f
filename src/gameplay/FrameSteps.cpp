/*
 * Splits a frame into equal steps: 250 ms gives three of 83.3.
 */
#include "gameplay/FrameSteps.h"

#include <cmath>

FrameSteps::FrameSteps(float frameMs)
    : count(frameMs > kLongestStepMs ? static_cast<int>(std::ceil(frameMs / kLongestStepMs)) : 1),
      stepMs(frameMs / static_cast<float>(count))
{
}
