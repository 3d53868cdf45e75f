// A recorded lap paced to the wall clock: an update runs once the clock has
// reached its end and not before, a fast machine draws the same state again,
// and one slow drawn frame catches up with several updates.
#include "gameplay/ReplayPacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

LapRecording LapOf(const std::vector<float>& frameMs)
{
    LapRecording lap;
    for (float ms : frameMs) {
        LapRecording::Frame frame;
        frame.frameMs = ms;
        lap.frames.push_back(frame);
    }
    return lap;
}

} // namespace

TEST(ReplayPacer, RunsTheUpdatesTheClockHasReachedAndNoneAhead)
{
    struct Case {
        const char* name;
        std::vector<float> recorded;   // the lap's frame times
        std::vector<double> drawn;     // the drawn frames' times, as the clock measured them
        std::vector<std::size_t> due;  // updates run in each drawn frame
    };
    const Case cases[] = {
        {"drawn three times as fast as driven", {15, 15, 15}, {5, 5, 5, 5, 5, 5, 5, 5, 5}, {0, 0, 1, 0, 0, 1, 0, 0, 1}},
        {"one slow drawn frame runs several", {16, 16, 16, 16, 100}, {50, 20, 200}, {3, 1, 1}},
        {"an update runs when the clock reaches its end exactly", {10, 20}, {10, 19.5, 0.5}, {1, 0, 1}},
        {"a frame of no time runs with the one before it", {16, 0, 16}, {16, 16}, {2, 1}},
        {"the clock running on past the lap runs nothing more", {16}, {100, 100}, {1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReplayPacer pacer(LapOf(c.recorded));
        EXPECT_FALSE(pacer.Done());
        std::vector<std::size_t> due;
        for (double ms : c.drawn)
            due.push_back(pacer.Due(ms));
        EXPECT_EQ(due, c.due);
        EXPECT_TRUE(pacer.Done());
    }
}
