/*
 * Works out a frame's key state from the frame before, and gives each press to one asker only.
 */
#include "platform/InputSnapshot.h"

namespace platform {

InputSnapshot InputSnapshot::Next(const InputSnapshot& previous, KeyBits heldNow, KeyBits downEvents)
{
    InputSnapshot next;
    next.held = heldNow;
    // A key held in both frames is not a new press unless an event says so. The taken marks start
    // empty in the new snapshot, and the sticks are left for the caller to fill in.
    next.pressed = downEvents | (heldNow & ~previous.held);
    return next;
}

bool InputSnapshot::TakePress(Key key)
{
    const KeyBits bit = KeyBit(key);
    if ((pressed & ~taken & bit) == 0)
        return false;
    taken |= bit;
    return true;
}

} // namespace platform
