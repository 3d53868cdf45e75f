/*
 * Reads and moves the desktop's mouse in coordinates that follow the focused window. Reading
 * subtracts Origin and writing adds it, so both directions agree as long as the window keeps its
 * place, size and focus.
 */
#include "platform/Cursor.h"

#include <SDL.h>

namespace platform {
namespace {

const glm::ivec2 kFrameCentre{400, 300};

// Where kFrameCentre sits on the desktop: the middle of the focused window;
// without one, the desktop point (400, 300) itself.
glm::ivec2 Origin()
{
    SDL_Window* window = SDL_GetKeyboardFocus();
    if (window == nullptr)
        return {0, 0};
    int x = 0, y = 0, width = 0, height = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &width, &height);
    // A 1000 x 800 window at (100, 50) has its centre at (600, 450), so the origin is (200, 150)
    // and the centre reads (400, 300).
    return glm::ivec2(x + width / 2, y + height / 2) - kFrameCentre;
}

class DesktopCursor : public Cursor {
public:
    glm::ivec2 GetPosition() const override
    {
        int x = 0, y = 0;
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return {x, y};
        SDL_GetGlobalMouseState(&x, &y);
        return glm::ivec2(x, y) - Origin();
    }
    void SetPosition(glm::ivec2 position) override
    {
        // Without SDL's video system there is no mouse to move; reading gives (0, 0) then.
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return;
        const glm::ivec2 at = position + Origin();
        SDL_WarpMouseGlobal(at.x, at.y);
    }
};

DesktopCursor desktopCursor;
Cursor* current = &desktopCursor;

} // namespace

Cursor& GetCursor() { return *current; }
void SetCursor(Cursor* cursor) { current = cursor ? cursor : &desktopCursor; }

} // namespace platform
