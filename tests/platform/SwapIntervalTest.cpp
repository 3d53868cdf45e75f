// The game asks for adaptive pacing first, then plain pacing, then none, and
// stops at the first interval the driver takes.
#include "platform/SwapInterval.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(SwapInterval, TriesAdaptiveThenPacedThenNoneAndStopsAtTheFirstAccepted)
{
    struct Case {
        const char* name;
        std::set<int> accepted;
        std::vector<int> asked;
        int result;
    };
    const Case cases[] = {
        {"adaptive offered", {-1, 0, 1}, {-1}, -1},
        {"only plain pacing", {0, 1}, {-1, 1}, 1},
        {"no pacing at all", {0}, {-1, 1, 0}, 0},
        {"everything refused", {}, {-1, 1, 0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> asked;
        const int result = platform::RequestPacedSwaps([&](int interval) {
            asked.push_back(interval);
            return c.accepted.count(interval) != 0;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(result, c.result);
    }
}
