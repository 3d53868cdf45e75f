/*
 * Finds which physical key stands for a game key or a window command, and which of them a key
 * going down gives. Both directions read the same two tables, which pair a label with its US
 * place. PlaceOfNames and NamesAt share one rule and ask placeOfLabel at each call, so a key's
 * place and its presses agree. The static functions at the end ask SDL itself for names and
 * labels.
 */
#include "platform/KeyLayout.h"

#include "platform/KeyBindings.h"

#include <SDL.h>

#include <string>
#include <utility>

namespace platform {
namespace {

struct KeyNames {
    SDL_Keycode label;
    SDL_Scancode usPlace;
    // A second key that stands for the same game key wherever it sits.
    SDL_Keycode alsoLabel = SDLK_UNKNOWN;
};

// In the order of Key. Start has no key (the controller's button alone).
constexpr KeyNames kKeys[] = {
    {SDLK_LEFT, SDL_SCANCODE_LEFT}, {SDLK_RIGHT, SDL_SCANCODE_RIGHT}, {SDLK_UP, SDL_SCANCODE_UP},
    {SDLK_DOWN, SDL_SCANCODE_DOWN}, {SDLK_a, SDL_SCANCODE_A},         {SDLK_d, SDL_SCANCODE_D},
    {SDLK_w, SDL_SCANCODE_W},       {SDLK_s, SDL_SCANCODE_S},         {SDLK_f, SDL_SCANCODE_F},
    {SDLK_h, SDL_SCANCODE_H},       {SDLK_r, SDL_SCANCODE_R},         {SDLK_v, SDL_SCANCODE_V},
    {SDLK_p, SDL_SCANCODE_P},       {SDLK_RETURN, SDL_SCANCODE_RETURN, SDLK_KP_ENTER},
    {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN},
};
// The table is indexed by the enum's value, so a key added to Key without a row stops the build;
// two rows swapped would not.
static_assert(sizeof kKeys / sizeof kKeys[0] == static_cast<size_t>(Key::Count));

// In the order of CommandKey.
constexpr KeyNames kCommandKeys[] = {
    {SDLK_1, SDL_SCANCODE_1}, {SDLK_F1, SDL_SCANCODE_F1}, {SDLK_F11, SDL_SCANCODE_F11}, {SDLK_F12, SDL_SCANCODE_F12}};
static_assert(sizeof kCommandKeys / sizeof kCommandKeys[0] == static_cast<size_t>(CommandKey::Count));
// KeyBindings.h writes this place as a plain number; the build stops if SDL's differs.
static_assert(KeyBindings::kEscape == SDL_SCANCODE_ESCAPE);

} // namespace

KeyLayout::KeyLayout(PlaceOfLabel placeOfLabel) : placeOfLabel(std::move(placeOfLabel)) {}

int KeyLayout::PlaceOf(Key key) const
{
    const int index = static_cast<int>(key);
    if (index < 0 || index >= static_cast<int>(Key::Count))
        return SDL_SCANCODE_UNKNOWN;
    return PlaceOfNames(kKeys[index].label, kKeys[index].usPlace);
}

int KeyLayout::PlaceOf(CommandKey key) const
{
    return PlaceOfNames(kCommandKeys[static_cast<int>(key)].label, kCommandKeys[static_cast<int>(key)].usPlace);
}

bool KeyLayout::IsAt(CommandKey key, std::int32_t label, int place) const
{
    const KeyNames& names = kCommandKeys[static_cast<int>(key)];
    return NamesAt(names.label, names.usPlace, label, place);
}

int KeyLayout::PlaceOfNames(std::int32_t keyLabel, int usPlace) const
{
    const int place = placeOfLabel(keyLabel);
    return place != SDL_SCANCODE_UNKNOWN ? place : usPlace;
}

bool KeyLayout::NamesAt(std::int32_t keyLabel, int usPlace, std::int32_t label, int place) const
{
    // A label the layout carries is matched by label alone: its US place
    // holds some other key there.
    const bool carried = placeOfLabel(keyLabel) != SDL_SCANCODE_UNKNOWN;
    // On AZERTY the key at A's US place is marked Q, so it does not match A; on a Russian layout
    // no key carries A, and that same place does match.
    return carried ? label == keyLabel : place == usPlace;
}

KeyBits KeyLayout::KeysAt(std::int32_t label, int place) const
{
    KeyBits keys = 0;
    for (int i = 0; i < static_cast<int>(Key::Count); ++i) {
        // Start's row is 0 for both label and place, so a key with neither would otherwise match
        // it.
        if (kKeys[i].label == SDLK_UNKNOWN)
            continue;
        // The keypad's Enter needs its own test: where the layout carries Return, NamesAt compares
        // with Return's label alone.
        if ((kKeys[i].alsoLabel != SDLK_UNKNOWN && label == kKeys[i].alsoLabel) ||
            NamesAt(kKeys[i].label, kKeys[i].usPlace, label, place))
            keys |= KeyBit(static_cast<Key>(i));
    }
    return keys;
}

int KeyLayout::PlaceNamed(std::string_view name)
{
    // The copy gives SDL the terminating null that a string_view may lack.
    return static_cast<int>(SDL_GetScancodeFromName(std::string(name).c_str()));
}

std::string KeyLayout::NameOf(int place)
{
    // Keeps numbers that are no place, such as kNoKey (-1), from being cast to a scan code.
    if (place <= SDL_SCANCODE_UNKNOWN || place >= SDL_NUM_SCANCODES)
        return {};
    return SDL_GetScancodeName(static_cast<SDL_Scancode>(place));
}

std::string KeyLayout::LabelAt(int place)
{
    if (place <= SDL_SCANCODE_UNKNOWN || place >= SDL_NUM_SCANCODES)
        return {};
    // Before the window's video starts, SDL knows no layout and no label.
    const std::string label = SDL_GetKeyName(SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(place)));
    return label.empty() ? NameOf(place) : label;
}

} // namespace platform
