/*
 * Turns a place's name into its scancode, asks SDL for the label there and notes the key down.
 */
#include "support/KeyEvents.h"

#include "platform/KeyLayout.h"
#include "platform/Keyboard.h"

#include <SDL.h>

namespace testsupport {

void NoteKeyDownAt(const char* placeName)
{
    const int place = platform::KeyLayout::PlaceNamed(placeName);
    platform::NoteKeyDown(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(place)), place);
}

} // namespace testsupport
