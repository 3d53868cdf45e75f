// The player's keys over the layout's: left alone, every action follows the
// key carrying its letter as before; bound, an action goes by the places the
// player chose, and a place bound twice gives only the action first in the list.
#include "platform/KeyBindings.h"
#include "platform/KeyLayout.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <utility>
#include <vector>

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

// The window's commands follow their own keys as the letters do: the sound
// the keys labelled 1 and F1, full screen F11, the screenshot F12, by label;
// bound, by place, and a place gives one action only.
TEST(KeyBindings, WindowCommandsComeFromTheirKeysAndTheBoundOnes)
{
    const KeyBindings defaults;
    KeyBindings soundOnJ; // and the screenshot on F1, which the sound then no longer has
    soundOnJ.Bind(Action::Sound, {SDL_SCANCODE_J, 0});
    soundOnJ.Bind(Action::Screenshot, {SDL_SCANCODE_F1, 0});
    KeyBindings viewOnF12; // the view comes first and keeps F12: no key is the screenshot's
    viewOnF12.Bind(Action::View, {SDL_SCANCODE_F12, 0});
    const struct {
        const char* name;
        const KeyBindings& bindings;
        SDL_Keycode label;
        SDL_Scancode place;
        std::optional<Action> command;
    } cases[] = {
        {"1", defaults, SDLK_1, SDL_SCANCODE_1, Action::Sound},
        {"F1", defaults, SDLK_F1, SDL_SCANCODE_F1, Action::Sound},
        {"F11", defaults, SDLK_F11, SDL_SCANCODE_F11, Action::FullScreen},
        {"F12", defaults, SDLK_F12, SDL_SCANCODE_F12, Action::Screenshot},
        {"a letter", defaults, SDLK_f, SDL_SCANCODE_F, std::nullopt},
        {"J bound to the sound", soundOnJ, SDLK_j, SDL_SCANCODE_J, Action::Sound},
        {"1 no longer", soundOnJ, SDLK_1, SDL_SCANCODE_1, std::nullopt},
        {"F1 bound to the screenshot", soundOnJ, SDLK_F1, SDL_SCANCODE_F1, Action::Screenshot},
        {"F12 bound to the view", viewOnF12, SDLK_F12, SDL_SCANCODE_F12, std::nullopt},
    };
    const KeyLayout layout = Make(kQwerty);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.bindings.CommandAt(layout, c.label, c.place), c.command);
    }
    EXPECT_EQ(viewOnF12.KeysAt(layout, SDLK_F12, SDL_SCANCODE_F12), KeyBit(Key::V));
    EXPECT_EQ(viewOnF12.InForce(Action::Screenshot, layout), (KeyBindings::Places{0, 0}));
    EXPECT_EQ(defaults.InForce(Action::Sound, layout), (KeyBindings::Places{SDL_SCANCODE_1, SDL_SCANCODE_F1}));
}

// Taking a key as the controls page does: the action that had it gets the
// taker's old keys, and no action asks for it afterwards, even one that a
// binding before it had shadowed.
TEST(KeyBindings, ATakenKeyIsSwappedAndNoOtherActionKeepsIt)
{
    const KeyLayout layout = Make(kQwerty);
    KeyBindings lampsOnH; // day and night's H shadowed by the lamps
    lampsOnH.Bind(Action::Lamps, {SDL_SCANCODE_H, 0});
    KeyBindings steerJLeft;
    steerJLeft.Bind(Action::SteerLeft, {SDL_SCANCODE_J, SDL_SCANCODE_KP_4});
    struct Case {
        const char* name;
        KeyBindings bindings;
        Action taker;
        SDL_Scancode place;
        std::optional<Action> from;
        std::vector<std::pair<Action, KeyBindings::Places>> inForce;
    };
    const Case cases[] = {
        {"a free key", {}, Action::Pause, SDL_SCANCODE_Q, std::nullopt, {{Action::Pause, {SDL_SCANCODE_Q, 0}}}},
        {"another's default",
         {},
         Action::Pause,
         SDL_SCANCODE_F,
         Action::Lamps,
         {{Action::Pause, {SDL_SCANCODE_F, 0}}, {Action::Lamps, {SDL_SCANCODE_P, 0}}}},
        {"one of two bound keys",
         steerJLeft,
         Action::Pause,
         SDL_SCANCODE_J,
         Action::SteerLeft,
         {{Action::Pause, {SDL_SCANCODE_J, 0}}, {Action::SteerLeft, {SDL_SCANCODE_P, 0}}}},
        {"a shadowed default goes too",
         lampsOnH,
         Action::Pause,
         SDL_SCANCODE_H,
         Action::Lamps,
         {{Action::Pause, {SDL_SCANCODE_H, 0}}, {Action::Lamps, {SDL_SCANCODE_P, 0}}, {Action::DayNight, {0, 0}}}},
        {"Escape", {}, Action::Pause, SDL_SCANCODE_ESCAPE, std::nullopt, {{Action::Pause, {SDL_SCANCODE_P, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyBindings bindings = c.bindings;
        EXPECT_EQ(bindings.Take(c.taker, c.place, layout), c.from);
        for (const auto& [action, places] : c.inForce)
            EXPECT_EQ(bindings.InForce(action, layout), places) << KeyBindings::Name(action);
    }
}
