/*
 * Merges the keyboard in use and the controllers into one snapshot per frame. Key-down events
 * gather in desktopKeyboard through NoteKeyDown; NextInputFrame then asks what is held, takes the
 * gathered presses, adds the controllers' and drops the ignored keys. The bindings, the snapshot
 * and the ignored keys are state of the whole file, so events must be noted before the frame that
 * should see them.
 */
#include "platform/Keyboard.h"

#include "platform/Gamepad.h"
#include "platform/KeyLayout.h"

#include <SDL.h>

namespace platform {
namespace {

// Asked afresh at every read, so a layout switched while the game runs counts at once.
const KeyLayout desktopLayout([](std::int32_t label) { return static_cast<int>(SDL_GetScancodeFromKey(label)); });
KeyBindings bindings;

class DesktopKeyboard : public Keyboard {
public:
    bool IsDown(Key key) const override
    {
        if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
            return false;
        // The window's queue does not note Alt+Enter as a press; without this test the held state
        // would still bring Enter into the snapshot.
        if (key == Key::Enter && (SDL_GetModState() & KMOD_ALT) != 0)
            return false;
        int count = 0;
        const Uint8* state = SDL_GetKeyboardState(&count);
        if (state == nullptr)
            return false;
        const KeyBits held = bindings.Held(desktopLayout, [state, count](int place) {
            return place != SDL_SCANCODE_UNKNOWN && place < count && state[place] != 0;
        });
        return (held & KeyBit(key)) != 0;
    }

    KeyBits TakePresses() override
    {
        const KeyBits taken = presses;
        presses = 0;
        return taken;
    }

    int TakePlacePressed() override
    {
        const int taken = firstPlace;
        firstPlace = 0;
        return taken;
    }

    void Note(std::int32_t label, int place)
    {
        presses |= bindings.KeysAt(desktopLayout, label, place);
        // Of several keys that go down between two reads, the first stays.
        if (firstPlace == 0)
            firstPlace = place;
    }

    // Kept until taken, so a key tapped and let go between two frames still counts as pressed.
    KeyBits presses = 0;
    int firstPlace = 0;
};

DesktopKeyboard desktopKeyboard;
Keyboard* current = &desktopKeyboard;
InputSnapshot snapshot;
KeyBits ignored = 0;

} // namespace

Keyboard& GetKeyboard() { return *current; }

void SetKeyboard(Keyboard* keyboard)
{
    current = keyboard ? keyboard : &desktopKeyboard;
    desktopKeyboard.presses = 0;
    desktopKeyboard.firstPlace = 0;
    snapshot = InputSnapshot{};
    ignored = 0;
}

void SetKeyBindings(const KeyBindings& inForce) { bindings = inForce; }

const KeyBindings& KeyBindingsInForce() { return bindings; }

std::string ShownKeys(KeyBindings::Action action) { return bindings.Shown(action, desktopLayout); }

const KeyLayout& DesktopLayout() { return desktopLayout; }

std::optional<KeyBindings::Action> CommandAt(std::int32_t label, int place)
{
    return bindings.CommandAt(desktopLayout, label, place);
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
    const KeyBits downs = current->TakePresses() | pad.TakePresses();
    // A key stays ignored only while it is held with no new press: once let go, or down again
    // since the last frame, it loses its bit and the next line lets it through.
    ignored &= held & ~downs;
    snapshot = InputSnapshot::Next(snapshot, held & ~ignored, downs & ~ignored);
    snapshot.move = pad.Move();
    snapshot.look = pad.Look();
    snapshot.placePressed = current->TakePlacePressed();
    snapshot.buttonPressed = pad.TakeButtonPressed();
}

InputSnapshot& CurrentInput() { return snapshot; }

// The snapshot was built without the keys already ignored, so this adds to them rather than
// replacing them.
void IgnoreHeldKeys() { ignored |= snapshot.held; }

// Sets every bit; the next NextInputFrame cuts them down to the keys then held without a fresh
// press.
void IgnoreEveryKeyHeld() { ignored = ~KeyBits{0}; }

InputMemory RememberInput()
{
    return InputMemory{snapshot, ignored, desktopKeyboard.presses, DesktopPadPresses()};
}

void RestoreInput(const InputMemory& memory)
{
    // Has to come after any SetKeyboard call, which would clear the snapshot, the ignored keys and
    // the window's presses put back here.
    snapshot = memory.snapshot;
    ignored = memory.ignored;
    desktopKeyboard.presses = memory.keyPresses;
    DesktopPadPresses() = memory.padPresses;
}

void NoteKeyDown(std::int32_t label, int place) { desktopKeyboard.Note(label, place); }

} // namespace platform
