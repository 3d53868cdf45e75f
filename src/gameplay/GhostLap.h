#pragma once
// Where the best lap's car stood at every moment of that lap, for the ghost
// that drives it again beside the player. Worked out once, when made: a car of
// its own is driven through the lap's recorded input exactly as the game drove
// the lap (the same frames, steps and end), and the end of every frame is
// kept with the lap's time there. Needs no GL.
//
// While it is worked out the lap's playback stands in for the game's keys,
// controllers, mouse and random source; afterwards they are the ones in use
// before, in the state they were in, the player's input of the current frame
// included.
#include "gameplay/LapRecording.h"

#include <memory>
#include <optional>
#include <vector>

class Path;

class GhostLap {
public:
    GhostLap(const LapRecording& lap, std::shared_ptr<Path> path);

    // A place on the course, as the car holds it.
    struct Pose {
        float distance = 0.0f;
        float lateralOffset = 0.0f;
        bool operator==(const Pose&) const = default;
    };

    // Where the lap's car stood `lapMs` into the lap (the sum of the frame times
    // of the updates that moved the race): exactly at a frame's end, in a
    // straight line between the two frame ends around it otherwise. Nothing
    // after the end of the lap's last frame: the ghost has finished.
    std::optional<Pose> At(double lapMs) const;

private:
    struct FrameEnd {
        double lapMs;
        Pose pose;
    };
    // The start at 0 ms first, then one per frame, in the lap's order.
    std::vector<FrameEnd> ends;
};
