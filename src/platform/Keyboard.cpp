#include "platform/Keyboard.h"

#include "platform/Gamepad.h"

#include <SDL.h>

namespace platform {
namespace {

// By label, not by position: SDL key codes name the symbol a key carries in the
// layout in use, so on AZERTY 'A' is the key marked A. Arrows sit alike everywhere.
constexpr SDL_Keycode kLabels[] = {
    SDLK_LEFT, SDLK_RIGHT, SDLK_UP, SDLK_DOWN, SDLK_a, SDLK_d, SDLK_w, SDLK_s, SDLK_f, SDLK_h, SDLK_r, SDLK_v,
};
static_assert(sizeof kLabels / sizeof kLabels[0] == static_cast<size_t>(Key::Count));

class DesktopKeyboard : public Keyboard {
public:
    bool IsDown(Key key) const override
    {
        const int index = static_cast<int>(key);
        if (index < 0 || index >= static_cast<int>(Key::Count) || SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return false;
        const SDL_Scancode code = SDL_GetScancodeFromKey(kLabels[index]);
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        return code != SDL_SCANCODE_UNKNOWN && state != nullptr && code < count && state[code] != 0;
    }

    KeyBits TakePresses() override
    {
        const KeyBits taken = presses;
        presses = 0;
        return taken;
    }

    void Note(SDL_Keycode code)
    {
        for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
            if (kLabels[i] == code)
                presses |= KeyBit(static_cast<Key>(i));
        }
    }

    KeyBits presses = 0;
};

DesktopKeyboard desktopKeyboard;
Keyboard* current = &desktopKeyboard;
InputSnapshot snapshot;

} // namespace

Keyboard& GetKeyboard() { return *current; }

void SetKeyboard(Keyboard* keyboard)
{
    current = keyboard ? keyboard : &desktopKeyboard;
    desktopKeyboard.presses = 0;
    snapshot = InputSnapshot{};
}

void NextInputFrame()
{
    KeyBits held = 0;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        if (current->IsDown(static_cast<Key>(i)))
            held |= KeyBit(static_cast<Key>(i));
    }
    Gamepad& pad = GetGamepad();
    held |= pad.Held();
    snapshot = InputSnapshot::Next(snapshot, held, current->TakePresses() | pad.TakePresses());
    snapshot.move = pad.Move();
    snapshot.look = pad.Look();
}

InputSnapshot& CurrentInput() { return snapshot; }

void NoteKeyDown(std::int32_t keyCode) { desktopKeyboard.Note(static_cast<SDL_Keycode>(keyCode)); }

} // namespace platform
