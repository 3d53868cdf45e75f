// The player's keys over the layout's: left alone, every action follows the
// key carrying its letter as before; bound, an action goes by the places the
// player chose, and a place bound twice gives only the action first in the list.
#include "platform/KeyBindings.h"
#include "platform/KeyLayout.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <map>

using platform::Key;
using platform::KeyBindings;
using platform::KeyBit;
using platform::KeyBits;
using platform::KeyLayout;
using Action = KeyBindings::Action;

namespace {

// Labels to places: QWERTY, and AZERTY with A and Q, W and Z swapped.
using LabelPlaces = std::map<SDL_Keycode, SDL_Scancode>;
const LabelPlaces kQwerty = {
    {SDLK_a, SDL_SCANCODE_A},   {SDLK_d, SDL_SCANCODE_D},       {SDLK_w, SDL_SCANCODE_W},
    {SDLK_s, SDL_SCANCODE_S},   {SDLK_f, SDL_SCANCODE_F},       {SDLK_h, SDL_SCANCODE_H},
    {SDLK_r, SDL_SCANCODE_R},   {SDLK_v, SDL_SCANCODE_V},       {SDLK_p, SDL_SCANCODE_P},
    {SDLK_q, SDL_SCANCODE_Q},   {SDLK_z, SDL_SCANCODE_Z},       {SDLK_j, SDL_SCANCODE_J},
    {SDLK_l, SDL_SCANCODE_L},   {SDLK_LEFT, SDL_SCANCODE_LEFT}, {SDLK_RIGHT, SDL_SCANCODE_RIGHT},
    {SDLK_UP, SDL_SCANCODE_UP}, {SDLK_DOWN, SDL_SCANCODE_DOWN}, {SDLK_RETURN, SDL_SCANCODE_RETURN},
};

LabelPlaces Azerty()
{
    LabelPlaces places = kQwerty;
    places[SDLK_a] = SDL_SCANCODE_Q;
    places[SDLK_q] = SDL_SCANCODE_A;
    places[SDLK_w] = SDL_SCANCODE_Z;
    places[SDLK_z] = SDL_SCANCODE_W;
    return places;
}

KeyLayout Make(const LabelPlaces& places)
{
    return KeyLayout([places](std::int32_t label) {
        const auto found = places.find(label);
        return found == places.end() ? 0 : static_cast<int>(found->second);
    });
}

SDL_Keycode LabelAt(const LabelPlaces& places, int place)
{
    for (const auto& [label, at] : places) {
        if (at == place)
            return label;
    }
    return SDLK_UNKNOWN;
}

KeyBits HeldAt(const KeyBindings& bindings, const KeyLayout& layout, int held)
{
    return bindings.Held(layout, [held](int place) { return place == held; });
}

} // namespace

TEST(KeyBindings, LeftAloneTheyGiveWhatTheLayoutGives)
{
    const KeyBindings defaults;
    for (const LabelPlaces& places : {kQwerty, Azerty()}) {
        const KeyLayout layout = Make(places);
        for (int place = 1; place < SDL_SCANCODE_RALT; ++place) {
            SCOPED_TRACE(place);
            const SDL_Keycode label = LabelAt(places, place);
            EXPECT_EQ(defaults.KeysAt(layout, label, place), layout.KeysAt(label, place));
            KeyBits held = 0;
            for (int k = 0; k < static_cast<int>(Key::Start); ++k) {
                if (layout.PlaceOf(static_cast<Key>(k)) == place)
                    held |= KeyBit(static_cast<Key>(k));
            }
            EXPECT_EQ(HeldAt(defaults, layout, place), held);
        }
    }
}

TEST(KeyBindings, BoundActionsGoByPlaceAndAPlaceBoundTwiceGivesTheFirstAction)
{
    KeyBindings steerJL;
    steerJL.Bind(Action::SteerLeft, {SDL_SCANCODE_J, 0});
    steerJL.Bind(Action::SteerRight, {SDL_SCANCODE_L, SDL_SCANCODE_KP_6});
    KeyBindings lampsOnH; // day and night keeps H by default, and loses it
    lampsOnH.Bind(Action::Lamps, {SDL_SCANCODE_H, 0});
    KeyBindings restartOnVT; // the view comes first and keeps V
    restartOnVT.Bind(Action::Restart, {SDL_SCANCODE_V, SDL_SCANCODE_T});
    const struct {
        const char* name;
        const KeyBindings& bindings;
        const LabelPlaces& layout;
        SDL_Scancode place;
        KeyBits keys;
    } cases[] = {
        {"J steers left", steerJL, kQwerty, SDL_SCANCODE_J, KeyBit(Key::A)},
        {"so does the key there on AZERTY", steerJL, Azerty(), SDL_SCANCODE_J, KeyBit(Key::A)},
        {"the second key", steerJL, kQwerty, SDL_SCANCODE_KP_6, KeyBit(Key::D)},
        {"A no longer steers", steerJL, kQwerty, SDL_SCANCODE_A, 0},
        {"the arrow still does", steerJL, kQwerty, SDL_SCANCODE_LEFT, KeyBit(Key::Left)},
        {"W is left alone", steerJL, Azerty(), SDL_SCANCODE_Z, KeyBit(Key::W)},
        {"H bound to the lamps", lampsOnH, kQwerty, SDL_SCANCODE_H, KeyBit(Key::F)},
        {"F left without the lamps", lampsOnH, kQwerty, SDL_SCANCODE_F, 0},
        {"V kept by the view", restartOnVT, kQwerty, SDL_SCANCODE_V, KeyBit(Key::V)},
        {"T restarts", restartOnVT, kQwerty, SDL_SCANCODE_T, KeyBit(Key::R)},
        {"R no longer restarts", restartOnVT, kQwerty, SDL_SCANCODE_R, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyLayout layout = Make(c.layout);
        EXPECT_EQ(c.bindings.KeysAt(layout, LabelAt(c.layout, c.place), c.place), c.keys);
        EXPECT_EQ(HeldAt(c.bindings, layout, c.place), c.keys);
    }
    EXPECT_EQ(lampsOnH.InForce(Action::DayNight, Make(kQwerty)), (KeyBindings::Places{0, 0}));
}

TEST(KeyBindings, EscapeAndNoKeyAreNeverBound)
{
    KeyBindings bindings;
    bindings.Bind(Action::Pause, {SDL_SCANCODE_Q, 0});
    EXPECT_FALSE(bindings.Bind(Action::Pause, {SDL_SCANCODE_ESCAPE, 0}));
    EXPECT_FALSE(bindings.Bind(Action::Pause, {SDL_SCANCODE_Q, SDL_SCANCODE_ESCAPE}));
    EXPECT_FALSE(bindings.Bind(Action::Pause, {0, 0}));
    EXPECT_EQ(bindings.Bound(Action::Pause), (KeyBindings::Places{SDL_SCANCODE_Q, 0}));
}
