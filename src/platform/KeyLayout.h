#pragma once
// Which physical key stands for each of the game's keys in the keyboard layout
// in use. Letters go by the label a key carries, so on AZERTY A is the key
// marked A wherever it sits; arrows sit alike everywhere. A layout without
// Latin letters (Russian, Greek, Hebrew, ...) has no key marked A at all, and
// there a letter falls back to the key in its US place, one letter at a time.
//
// Keys are named as SDL names them, as plain numbers: a label by its key code,
// a place by its scan code (the US key in that place), 0 for none.
#include "platform/InputSnapshot.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// The keys behind the window's own commands (the sound, full screen and the
// screenshot): they reach the game as window events, not in the snapshot.
enum class CommandKey { Digit1, F1, F11, F12, Count };

class KeyLayout {
public:
    // The place of the key that carries `label`, or 0 when no key does.
    using PlaceOfLabel = std::function<int(std::int32_t label)>;

    explicit KeyLayout(PlaceOfLabel placeOfLabel);

    // Where `key` sits: the place of its label, else its US place.
    int PlaceOf(Key key) const;
    // The game keys that a key going down stands for, from the label it
    // carries and its place.
    KeyBits KeysAt(std::int32_t label, int place) const;
    // The same two for the command keys, by the same rule.
    int PlaceOf(CommandKey key) const;
    bool IsAt(CommandKey key, std::int32_t label, int place) const;

    // A place by the name SDL gives it ("A", "Left", "Keypad 4"; any case), 0
    // when no place has that name; and back. These names are what is kept.
    static int PlaceNamed(std::string_view name);
    static std::string NameOf(int place);
    // The label that the layout in use gives the key at `place` ("Q" at A's
    // place on AZERTY), its name where the layout gives none.
    static std::string LabelAt(int place);

private:
    // The place of the key carrying `keyLabel`, else `usPlace`; and whether a
    // key going down is that key.
    int PlaceOfNames(std::int32_t keyLabel, int usPlace) const;
    bool NamesAt(std::int32_t keyLabel, int usPlace, std::int32_t label, int place) const;

    PlaceOfLabel placeOfLabel;
};

} // namespace platform
