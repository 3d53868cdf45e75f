#pragma once
// The mouse cursor, read and put back by the free camera. Positions are counted
// from the centre of the window that has the keyboard focus, offset so that the
// centre reads (400, 300), the middle of the game's 800 x 600 frame: the free
// view rests the cursor there and turns by how far it moved, so the turn per
// pixel of mouse travel is the same for any window size, place or full screen,
// and the resting cursor stays over the game's own window.
#include <glm/vec2.hpp>

namespace platform {

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual glm::ivec2 GetPosition() const = 0;
    virtual void SetPosition(glm::ivec2 position) = 0;
};

Cursor& GetCursor();
void SetCursor(Cursor* cursor); // nullptr restores the desktop's cursor

} // namespace platform
