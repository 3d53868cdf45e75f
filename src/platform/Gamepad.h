#pragma once
// Game controllers, read through SDL's game controller mapping so any pad with
// a known layout works the same. Their buttons stand for the game's keys and
// join the keyboard in the one input snapshot per frame, so a button press acts
// once, like a key press; the sticks ride along in the snapshot. Controllers
// may come and go while the game runs. Tests install a scripted one instead.
//
// Buttons (positions as on a common pad; SDL names them by place, not label):
//   d-pad            the arrow keys
//   west  (X)        F, the car's lamps
//   north (Y)        V, the next view
//   east  (B)        H, day and night
//   south (A)        1, the sound effect; Enter in the pause menu
//   start            R, restart; Start, which resumes from the pause menu
//   back             P, pause
// No button quits the game.
#include "platform/InputSnapshot.h"

union SDL_Event;

namespace platform {

struct Event;

class Gamepad {
public:
    virtual ~Gamepad() = default;
    // The keys whose buttons are held right now.
    virtual KeyBits Held() const = 0;
    // The keys whose buttons went down since the last call; the call forgets them.
    virtual KeyBits TakePresses() { return 0; }
    // The left and the right stick, beyond the dead zone.
    virtual Stick Move() const = 0;
    virtual Stick Look() const = 0;
};

// The controllers in use; never null.
Gamepad& GetGamepad();
// Installs a replacement (not owned); nullptr brings back the desktop's controllers.
void SetGamepad(Gamepad* gamepad);

// The desktop controllers' presses that no frame has taken yet (see RememberInput).
KeyBits& DesktopPadPresses();

// Starts SDL's game controller system (the controllers already plugged in then
// announce themselves as events). False when it cannot start: the game then
// plays with the keyboard alone.
bool InitGamepads();
// How many controllers are open.
int OpenGamepadCount();

// A raw stick axis (-32768 to 32767) as a deflection from -1 to 1: zero within
// the dead zone, then in proportion to how far beyond it, 1 at full deflection.
float StickDeflection(int raw);

// For the window's event queue: handles controller events (plugging in and out,
// button presses). True when `e` was one; `event` is then what the game sees of
// it (the sound button is the 1 key going down, everything else nothing).
bool TranslateGamepadEvent(const SDL_Event& e, Event& event);

} // namespace platform
