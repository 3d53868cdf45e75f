#include "platform/Cursor.h"

#include <SDL.h>

namespace platform {
namespace {

class DesktopCursor : public Cursor {
public:
    glm::ivec2 GetPosition() const override
    {
        int x = 0, y = 0;
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
            SDL_GetGlobalMouseState(&x, &y);
        return {x, y};
    }
    void SetPosition(glm::ivec2 position) override
    {
        if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
            SDL_WarpMouseGlobal(position.x, position.y);
    }
};

DesktopCursor desktopCursor;
Cursor* current = &desktopCursor;

} // namespace

Cursor& GetCursor() { return *current; }
void SetCursor(Cursor* cursor) { current = cursor ? cursor : &desktopCursor; }

} // namespace platform
