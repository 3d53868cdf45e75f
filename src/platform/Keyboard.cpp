#include "platform/Keyboard.h"

#include <SDL.h>

namespace platform {
namespace {

class DesktopKeyboard : public Keyboard {
public:
    bool IsDown(Key key) const override
    {
        static const SDL_Scancode codes[] = {
            SDL_SCANCODE_LEFT, SDL_SCANCODE_RIGHT, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN,
            SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_S,
            SDL_SCANCODE_F, SDL_SCANCODE_H, SDL_SCANCODE_R, SDL_SCANCODE_V,
        };
        const int index = static_cast<int>(key);
        if (index < 0 || index >= static_cast<int>(Key::Count) || SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return false;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        return state != nullptr && codes[index] < count && state[codes[index]] != 0;
    }
};

DesktopKeyboard desktopKeyboard;
Keyboard* current = &desktopKeyboard;

} // namespace

Keyboard& GetKeyboard() { return *current; }
void SetKeyboard(Keyboard* keyboard) { current = keyboard ? keyboard : &desktopKeyboard; }

} // namespace platform
