/*
 * Keeps the open SDL controllers and turns their buttons and sticks into the game's keys and
 * deflections. The window's event queue passes events to TranslateGamepadEvent, which opens and
 * closes pads and gathers presses in the one DesktopGamepads object; held buttons and sticks are
 * polled from SDL when asked for. Bindings and gathered presses belong to that object even while
 * SetGamepad has another in use. InitGamepads has to run before pads announce themselves, and the
 * mapping file must be set before that.
 */
#include "platform/Gamepad.h"

#include "platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace platform {
namespace {

// About a quarter of the travel: worn sticks rest well off centre, and a car
// that drifts on its own is worse than a stick that needs a firm push.
constexpr int kDeadZone = 8000;
// The top of SDL's axis range; the negative side reaches one further, to -32768, which
// StickDeflection clamps.
constexpr int kFullDeflection = 32767;

class DesktopGamepads : public Gamepad {
public:
    KeyBits Held() const override
    {
        KeyBits held = 0;
        // All pads add to one set, so a key stays held until the last button giving it, on
        // whichever pad, is let go.
        for (SDL_GameController* pad : pads) {
            for (int b = 0; b < ButtonBindings::kButtons; ++b) {
                if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b)) != 0)
                    held |= bindings.KeysOf(b);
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

    int TakeButtonPressed() override
    {
        const int taken = firstPressed;
        firstPressed = ButtonBindings::kNone;
        return taken;
    }

    Stick Move() const override { return Strongest(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY); }
    Stick Look() const override { return Strongest(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY); }

    // Takes a device index, SDL's position in the list of plugged-in devices, which shifts as
    // devices come and go. An open pad is known by its instance id instead, so that is looked up
    // first.
    void Add(int deviceIndex)
    {
        // The same controller can be announced twice (once at start-up, once by
        // the hot-plug scan); it is opened once.
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
        if (Find(id) != pads.end())
            return;
        // A controller SDL cannot open is left out, so the list holds no null pointers.
        if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex))
            pads.push_back(pad);
    }

    void Remove(SDL_JoystickID id)
    {
        const auto at = Find(id);
        if (at == pads.end())
            return;
        // The list holds bare pointers, so erasing one does not close it; the pad is closed first,
        // while the iterator is still valid.
        SDL_GameControllerClose(*at);
        pads.erase(at);
    }

    void NotePress(Uint8 button)
    {
        // Turned into keys at the moment of the press, so a later change of bindings does not
        // alter presses already gathered.
        presses |= bindings.KeysOf(button);
        // Later presses leave the first in place until TakeButtonPressed has collected it.
        if (firstPressed == ButtonBindings::kNone)
            firstPressed = button;
    }

    // Open controllers, opened by Add and closed by Remove.
    std::vector<SDL_GameController*> pads;
    KeyBits presses = 0;
    int firstPressed = ButtonBindings::kNone;
    ButtonBindings bindings;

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
            // Compared by size, keeping the sign: 0.3 on one pad and -0.8 on another give -0.8. On
            // a tie the pad opened earlier stays.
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
std::filesystem::path mappingFile;

} // namespace

Gamepad& GetGamepad() { return *current; }

void SetGamepad(Gamepad* gamepad)
{
    // The gathered presses are dropped with the change, so one made before it does not act after
    // it.
    current = gamepad ? gamepad : &desktopGamepads;
    desktopGamepads.presses = 0;
    desktopGamepads.firstPressed = ButtonBindings::kNone;
}

// Goes to the desktop's controllers whether or not a replacement is installed. Held looks the
// bindings up at each poll, so a button already down follows the new ones.
void SetButtonBindings(const ButtonBindings& bindings) { desktopGamepads.bindings = bindings; }

const ButtonBindings& ButtonBindingsInForce() { return desktopGamepads.bindings; }

std::string ShownButton(KeyBindings::Action action)
{
    return ButtonBindings::LabelOf(desktopGamepads.bindings.InForce(action));
}

void SetGamepadMappingFile(const std::filesystem::path& file) { mappingFile = file; }

KeyBits& DesktopPadPresses() { return desktopGamepads.presses; }

bool InitGamepads()
{
    // When the system is already running nothing is done, so a repeated call does not read the
    // mapping file again.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        return false;
    if (!mappingFile.empty())
        LoadGamepadMappings(mappingFile, std::cerr);
    return true;
}

int LoadGamepadMappings(const std::filesystem::path& file, std::ostream& report)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return 0;
    // As SDL's own file loader has it: a line naming another system is not for this one.
    const std::string platform = std::string("platform:") + SDL_GetPlatform() + ",";
    int added = 0;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        // Blank lines and comments count too, so that the number reported is the line's place in
        // the file.
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#')
            continue;
        const std::size_t named = line.find("platform:");
        // A line that names no system at all passes.
        if (named != std::string::npos && line.compare(named, platform.size(), platform) != 0)
            continue;
        // SDL answers 1 for a new mapping and 0 for one that replaces a known pad's; both count as
        // added, only a negative answer is a refusal.
        if (SDL_GameControllerAddMapping(line.c_str()) < 0)
            report << "rainlap: " << file.string() << ":" << number
                   << ": not a controller mapping (SDL: " << SDL_GetError() << "); the line is left out" << std::endl;
        else
            ++added;
    }
    // The variable may hold several mappings, one to a line. They are neither counted in the
    // result nor reported when refused.
    if (const char* forRun = SDL_getenv("SDL_GAMECONTROLLERCONFIG")) {
        std::istringstream lines(forRun);
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty())
                SDL_GameControllerAddMapping(line.c_str());
        }
    }
    return added;
}

int OpenGamepadCount() { return static_cast<int>(desktopGamepads.pads.size()); }

// Measures from the edge of the dead zone, so the value grows from zero without a jump. A raw 8000
// gives 0, 20000 gives 12000 / 24767, about 0.48, and -32768 is clamped to give exactly -1.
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
        // For this event SDL puts a device index in which; for the removal below it is the
        // instance id.
        desktopGamepads.Add(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        desktopGamepads.Remove(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN: {
        // Each press is noted, whatever it is bound to. Only a button bound to a window command
        // fills in the event as well; for the others the caller's event is left as it came.
        desktopGamepads.NotePress(e.cbutton.button);
        const KeyCode command = CommandKeyCode(desktopGamepads.bindings.CommandOf(e.cbutton.button));
        if (command != KeyCode::Other) {
            event.type = EventType::KeyDown;
            event.key = command;
        }
        break;
    }
    // Button releases and stick movements end here too; they are seen by polling instead.
    default:
        return false;
    }
    return true;
}

} // namespace platform
