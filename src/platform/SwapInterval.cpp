/*
 * Tries swap intervals in order of preference and stops at the first accepted.
 */
#include "platform/SwapInterval.h"

namespace platform {

int RequestPacedSwaps(const std::function<bool(int)>& trySet)
{
    for (const int interval : {-1, 1, 0}) {
        if (trySet(interval))
            return interval;
    }
    return 0;
}

} // namespace platform
