#include "platform/Gamepad.h"

#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace platform {
namespace {

// About a quarter of the travel: worn sticks rest well off centre, and a car
// that drifts on its own is worse than a stick that needs a firm push.
constexpr int kDeadZone = 8000;
constexpr int kFullDeflection = 32767;

struct ButtonKey {
    SDL_GameControllerButton button;
    Key key;
};

// The buttons that stand for keys the snapshot knows; a button may stand for
// two. The sound button is Enter here and a window event as well (see
// TranslateGamepadEvent).
constexpr ButtonKey kButtonKeys[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
    {SDL_CONTROLLER_BUTTON_X, Key::F},            {SDL_CONTROLLER_BUTTON_Y, Key::V},
    {SDL_CONTROLLER_BUTTON_B, Key::H},            {SDL_CONTROLLER_BUTTON_START, Key::R},
    {SDL_CONTROLLER_BUTTON_START, Key::Start},    {SDL_CONTROLLER_BUTTON_BACK, Key::P},
    {SDL_CONTROLLER_BUTTON_A, Key::Enter},
};
constexpr SDL_GameControllerButton kSoundButton = SDL_CONTROLLER_BUTTON_A;

class DesktopGamepads : public Gamepad {
public:
    KeyBits Held() const override
    {
        KeyBits held = 0;
        for (SDL_GameController* pad : pads) {
            for (const ButtonKey& b : kButtonKeys) {
                if (SDL_GameControllerGetButton(pad, b.button) != 0)
                    held |= KeyBit(b.key);
            }
        }
        return held;
    }

    KeyBits TakePresses() override
    {
        const KeyBits taken = presses;
        presses = 0;
        return taken;
    }

    Stick Move() const override { return Strongest(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY); }
    Stick Look() const override { return Strongest(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY); }

    void Add(int deviceIndex)
    {
        // The same controller can be announced twice (once at start-up, once by
        // the hot-plug scan); it is opened once.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        if (Find(id) != pads.end())
            return;
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
            pads.push_back(pad);
    }

    void Remove(SDL_JoystickID id)
    {
        const auto at = Find(id);
        if (at == pads.end())
            return;
        SDL_GameControllerClose(*at);
        pads.erase(at);
    }

    void NotePress(Uint8 button)
    {
        for (const ButtonKey& b : kButtonKeys) {
            if (b.button == button)
                presses |= KeyBit(b.key);
        }
    }

    std::vector<SDL_GameController*> pads;
    KeyBits presses = 0;

private:
    std::vector<SDL_GameController*>::iterator Find(SDL_JoystickID id)
    {
        return std::find_if(pads.begin(), pads.end(), [id](SDL_GameController* pad) {
            return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id;
        });
    }

    // With two pads in hand, the one pushed further wins, axis by axis.
    Stick Strongest(SDL_GameControllerAxis xAxis, SDL_GameControllerAxis yAxis) const
    {
        Stick stick;
        for (SDL_GameController* pad : pads) {
            const float x = StickDeflection(SDL_GameControllerGetAxis(pad, xAxis));
            // SDL counts y downwards (towards the player); the game counts forward.
            const float y = -StickDeflection(SDL_GameControllerGetAxis(pad, yAxis));
            if (std::fabs(x) > std::fabs(stick.x))
                stick.x = x;
            if (std::fabs(y) > std::fabs(stick.y))
                stick.y = y;
        }
        return stick;
    }
};

DesktopGamepads desktopGamepads;
Gamepad* current = &desktopGamepads;

} // namespace

Gamepad& GetGamepad() { return *current; }

void SetGamepad(Gamepad* gamepad)
{
    current = gamepad ? gamepad : &desktopGamepads;
    desktopGamepads.presses = 0;
}

KeyBits& DesktopPadPresses() { return desktopGamepads.presses; }

bool InitGamepads()
{
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        return true;
    return SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

int OpenGamepadCount() { return static_cast<int>(desktopGamepads.pads.size()); }

float StickDeflection(int raw)
{
    const int magnitude = std::min(std::abs(raw), kFullDeflection);
    if (magnitude <= kDeadZone)
        return 0.0f;
    const float beyond = static_cast<float>(magnitude - kDeadZone) / static_cast<float>(kFullDeflection - kDeadZone);
    return raw < 0 ? -beyond : beyond;
}

bool TranslateGamepadEvent(const SDL_Event& e, Event& event)
{
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        desktopGamepads.Add(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        desktopGamepads.Remove(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        desktopGamepads.NotePress(e.cbutton.button);
        if (e.cbutton.button == kSoundButton) {
            event.type = EventType::KeyDown;
            event.key = KeyCode::Digit1;
        }
        break;
    default:
        return false;
    }
    return true;
}

} // namespace platform
