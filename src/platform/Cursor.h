#pragma once
// The mouse cursor in screen coordinates, read and put back by the free camera.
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
