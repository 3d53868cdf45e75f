#pragma once
// Frames paced to the screen: the buffer swap waits for the display's refresh
// where the driver can, so a fast machine draws one frame per refresh instead of
// as many as it can. Adaptive pacing (a frame that misses a refresh is shown at
// once, with a tear, rather than waiting for the next) is preferred, then plain
// pacing, then none. Frame times still come from the clock, so pacing changes
// how often the game steps, never how far the car goes per second.
#include <functional>

namespace platform {

// Asks `trySet` for the intervals -1 (adaptive), 1 and 0 in that order until one
// is accepted; returns the accepted one (0 also when even that was refused).
int RequestPacedSwaps(const std::function<bool(int)>& trySet);

} // namespace platform
