/*
 * Adds up drawn time and counts the recorded frames it passes: with frames of 10 ms, Due(25) gives
 * 2 and Due(5) then 1.
 */
#include "gameplay/ReplayPacer.h"

ReplayPacer::ReplayPacer(const LapRecording& lap)
{
    frameMs.reserve(lap.frames.size());
    for (const LapRecording::Frame& frame : lap.frames)
        frameMs.push_back(frame.frameMs);
}

std::size_t ReplayPacer::Due(double ms)
{
    clock += ms;
    std::size_t due = 0;
    while (next < frameMs.size() && played + frameMs[next] <= clock) {
        played += frameMs[next++];
        ++due;
    }
    return due;
}
