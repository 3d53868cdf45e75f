#pragma once
// Game controllers, read through SDL's game controller mapping so any pad with
// a known layout works the same. Their buttons stand for the game's keys and
// join the keyboard in the one input snapshot per frame, so a button press acts
// once, like a key press; the sticks ride along in the snapshot. Controllers
// may come and go while the game runs. Tests install a scripted one instead.
//
// Buttons (positions as on a common pad; SDL names them by place, not label),
// as they are until the player binds others (ButtonBindings):
//   d-pad            the arrow keys
//   west  (X)        F, the car's lamps
//   north (Y)        V, the next view
//   east  (B)        H, day and night
//   south (A)        the sound effect; Enter in the pause menu
//   start            R, restart; Start, which resumes from the pause menu
//   back             P, pause
// No button quits the game.
//
// SDL knows many pads by itself and reads SDL_GAMECONTROLLERCONFIG; a
// player's mapping file adds more (LoadGamepadMappings).
#include "platform/ButtonBindings.h"
#include "platform/InputSnapshot.h"

#include <filesystem>
#include <ostream>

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
    // The first button that went down since the last call, whatever it is
    // bound to, ButtonBindings::kNone for none; the call forgets it.
    virtual int TakeButtonPressed() { return ButtonBindings::kNone; }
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

// The player's buttons that the desktop's controllers go by, in force at once.
void SetButtonBindings(const ButtonBindings& bindings);
const ButtonBindings& ButtonBindingsInForce();
// The label of the button in force for `action` ("X"), "-" for none.
std::string ShownButton(KeyBindings::Action action);

// The player's mapping file (SDL's gamecontrollerdb.txt format) that
// InitGamepads loads; none when empty.
void SetGamepadMappingFile(const std::filesystem::path& file);
// Starts SDL's game controller system, with the mapping file's pads known
// (the controllers already plugged in then announce themselves as events).
// False when it cannot start: the game then plays with the keyboard alone.
bool InitGamepads();
// Adds the mappings in `file`, line by line through SDL, lines for other
// systems left out; each line SDL refuses is one line on `report` naming the
// file and the line. A missing file is no fault and says nothing. The
// mappings SDL_GAMECONTROLLERCONFIG gives are put back over them afterwards:
// what a player sets for one run wins over what the file keeps. Returns the
// mappings added.
int LoadGamepadMappings(const std::filesystem::path& file, std::ostream& report);
// How many controllers are open.
int OpenGamepadCount();

// A raw stick axis (-32768 to 32767) as a deflection from -1 to 1: zero within
// the dead zone, then in proportion to how far beyond it, 1 at full deflection.
float StickDeflection(int raw);

// For the window's event queue: handles controller events (plugging in and out,
// button presses). True when `e` was one; `event` is then what the game sees of
// it (a button bound to a window command is that command's key going down,
// everything else nothing).
bool TranslateGamepadEvent(const SDL_Event& e, Event& event);

} // namespace platform
