#pragma once
// Where the game's keys come from, and the snapshot of them that every rule
// reads during one update. The window's keyboard answers by default; tests
// install a scripted one so every rule that reads keys runs without a window.
#include "platform/InputSnapshot.h"
#include "platform/KeyBindings.h"
#include "platform/KeyLayout.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

class Keyboard {
public:
    virtual ~Keyboard() = default;
    // Held right now.
    virtual bool IsDown(Key key) const = 0;
    // The keys that went down since the last call, auto-repeat left out; the
    // call forgets them. A keyboard that only knows what is held reports none.
    virtual KeyBits TakePresses() { return 0; }
    // The place of the first key that went down since the last call, whatever
    // it is bound to, 0 for none; the call forgets it.
    virtual int TakePlacePressed() { return 0; }
};

// The keyboard in use; never null.
Keyboard& GetKeyboard();
// Installs a replacement (not owned); nullptr brings back the window's keyboard.
// Either way input starts afresh: nothing held, nothing pressed.
void SetKeyboard(Keyboard* keyboard);

// The player's keys that the window's keyboard goes by, in force at once.
void SetKeyBindings(const KeyBindings& bindings);
const KeyBindings& KeyBindingsInForce();
// The labels that the layout in use gives the keys in force for `action`,
// joined by '/' ("J/Left"); empty when it has none.
std::string ShownKeys(KeyBindings::Action action);
// The keyboard layout in use, as the window's keyboard reads it.
const KeyLayout& DesktopLayout();
// The window command a key going down gives with the keys in force.
std::optional<KeyBindings::Action> CommandAt(std::int32_t label, int place);

// Builds this frame's snapshot from the keyboard and the game controllers in
// use. Once per frame, before anything reads a key.
void NextInputFrame();
// This frame's snapshot.
InputSnapshot& CurrentInput();

// The keys held in this frame's snapshot count as neither held nor pressed from
// the next frame on, each until it is let go or pressed anew. The end of a pause
// calls it, so what was pressed during the pause does not reach the race.
void IgnoreHeldKeys();
// Every key held as the next frame starts counts as neither held nor pressed,
// each until it is let go: for when what the keys stand for has just changed.
void IgnoreEveryKeyHeld();

inline bool IsKeyDown(Key key) { return CurrentInput().IsDown(key); }
// True once per press of `key`: see InputSnapshot::TakePress.
inline bool TakeKeyPress(Key key) { return CurrentInput().TakePress(key); }

// All that the input carries from one frame to the next besides the devices in
// use: this frame's snapshot, the keys ignored since a pause, and the window's
// and the controllers' presses not yet taken. Whatever runs the rules through
// stand-in devices for a while (the ghost working out its lap) keeps it first
// and puts it back once the devices it replaced are in use again, so the
// player's input goes on as if nothing had happened.
struct InputMemory {
    InputSnapshot snapshot;
    KeyBits ignored = 0;
    KeyBits keyPresses = 0;
    KeyBits padPresses = 0;
};
InputMemory RememberInput();
void RestoreInput(const InputMemory& memory);

// For the window's event queue: a key went down (not an auto-repeat), named by
// its key code (its label in the layout in use) and its scan code (its place).
void NoteKeyDown(std::int32_t label, int place);

} // namespace platform
