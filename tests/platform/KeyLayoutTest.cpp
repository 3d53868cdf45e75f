// Which physical key stands for each of the game's keys: in the Latin layouts
// the key carrying the letter wherever it sits, and in a layout without Latin
// letters the key in the letter's US place, for held keys and presses alike.
#include "platform/KeyLayout.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <map>

using platform::Key;
using platform::KeyBit;
using platform::KeyBits;
using platform::KeyLayout;

namespace {

// Index i ties this table to kLabels and to every Places table: kLetters[2] is Key::W, kLabels[2]
// its label, kAzerty[2] the place of that label's key. Reordering or adding a letter means
// changing all of them together, as well as the literal 8 in Places and in the loops below.
const Key kLetters[] = {Key::A, Key::D, Key::W, Key::S, Key::F, Key::H, Key::R, Key::V};
const SDL_Keycode kLabels[] = {SDLK_a, SDLK_d, SDLK_w, SDLK_s, SDLK_f, SDLK_h, SDLK_r, SDLK_v};
using Places = SDL_Scancode[8]; // in the order of kLetters

// These double as the expected places for the Russian layout, whose map finds none of the eight
// labels.
const Places kUsPlaces = {SDL_SCANCODE_A, SDL_SCANCODE_D, SDL_SCANCODE_W, SDL_SCANCODE_S,
                          SDL_SCANCODE_F, SDL_SCANCODE_H, SDL_SCANCODE_R, SDL_SCANCODE_V};
// Differs from the US table only at indices 0 and 2, where A sits in the US place of Q and W in
// that of Z.
const Places kAzerty = {SDL_SCANCODE_Q, SDL_SCANCODE_D, SDL_SCANCODE_Z, SDL_SCANCODE_S,
                        SDL_SCANCODE_F, SDL_SCANCODE_H, SDL_SCANCODE_R, SDL_SCANCODE_V};
const Places kBepo = {SDL_SCANCODE_A, SDL_SCANCODE_I,     SDL_SCANCODE_RIGHTBRACKET, SDL_SCANCODE_K,
                      SDL_SCANCODE_SLASH, SDL_SCANCODE_PERIOD, SDL_SCANCODE_L,       SDL_SCANCODE_U};
// D sits here in the US place of H, itself one of the game's letters, so reading H by its US place
// would pick up the D key.
const Places kDvorak = {SDL_SCANCODE_A, SDL_SCANCODE_H, SDL_SCANCODE_COMMA, SDL_SCANCODE_SEMICOLON,
                        SDL_SCANCODE_Y, SDL_SCANCODE_J, SDL_SCANCODE_O,     SDL_SCANCODE_PERIOD};

// The Russian layout's labels in the US places of H, R and V.
constexpr SDL_Keycode kCyrillicEr = 0x0440, kCyrillicKa = 0x043a, kCyrillicEm = 0x043c;

enum class Layout { Qwerty, Azerty, Bepo, Dvorak, Russian };

// A layout as SDL's key map answers for it: the place of a label's key, or 0.
// Every layout has the arrows in their places; the Russian one no Latin letter.
KeyLayout Make(Layout layout)
{
    std::map<SDL_Keycode, SDL_Scancode> places = {{SDLK_LEFT, SDL_SCANCODE_LEFT},
                                                  {SDLK_RIGHT, SDL_SCANCODE_RIGHT},
                                                  {SDLK_UP, SDL_SCANCODE_UP},
                                                  {SDLK_DOWN, SDL_SCANCODE_DOWN}};
    // Stays null for the Russian layout, which fills the map in its own case and has no table to
    // copy.
    const Places* letters = nullptr;
    switch (layout) {
    case Layout::Qwerty: letters = &kUsPlaces; break;
    case Layout::Azerty: letters = &kAzerty; break;
    case Layout::Bepo: letters = &kBepo; break;
    case Layout::Dvorak: letters = &kDvorak; break;
    case Layout::Russian:
        places[kCyrillicEr] = SDL_SCANCODE_H;
        places[kCyrillicKa] = SDL_SCANCODE_R;
        places[kCyrillicEm] = SDL_SCANCODE_V;
        places['.'] = SDL_SCANCODE_SLASH;
        break;
    }
    // The null test has to come before the body dereferences letters; with no table the loop runs
    // zero times and the Latin labels stay out of the map.
    for (int i = 0; letters != nullptr && i < 8; ++i)
        places[kLabels[i]] = (*letters)[i];
    // The map is captured by value because the returned layout may call this after Make has ended
    // and its local map is gone.
    return KeyLayout([places](std::int32_t label) {
        const auto found = places.find(label);
        // SDL numbers its unknown scancode 0, so 0 cannot be mistaken for a real place.
        return found == places.end() ? 0 : static_cast<int>(found->second);
    });
}

} // namespace

// Checks the direction from game key to place. On AZERTY, Key::W has label w, which the map puts
// at SDL_SCANCODE_Z, so Z is expected; on the Russian layout the same lookup gives 0 and W's US
// place is expected instead.
TEST(KeyLayout, HeldLettersAreReadWhereTheirLabelSitsOrElseInTheirUsPlace)
{
    const struct {
        const char* name;
        Layout layout;
        // A reference to one of the tables above, which outlive the test, so no array is copied.
        const Places& expected;
    } cases[] = {
        {"QWERTY", Layout::Qwerty, kUsPlaces}, {"AZERTY", Layout::Azerty, kAzerty}, {"BEPO", Layout::Bepo, kBepo},
        {"Dvorak", Layout::Dvorak, kDvorak},   {"Russian", Layout::Russian, kUsPlaces},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyLayout layout = Make(c.layout);
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(layout.PlaceOf(kLetters[i]), c.expected[i]) << "letter " << static_cast<char>(kLabels[i]);
        EXPECT_EQ(layout.PlaceOf(Key::Left), SDL_SCANCODE_LEFT);
        // Count lies outside the letters and arrows, and asking for it must give the same 0 as a
        // missing label.
        EXPECT_EQ(layout.PlaceOf(Key::Count), 0) << "not a key";
    }
}

// Checks the opposite direction, from a pressed key's label and place to game keys. The place may
// decide only when the layout lacks the letter: AZERTY's Q at SDL_SCANCODE_A gives nothing, since
// A is found elsewhere, while the Russian er at SDL_SCANCODE_H gives H.
TEST(KeyLayout, APressStandsForTheKeyOfItsLabelOrElseOfItsUsPlace)
{
    const struct {
        const char* name;
        Layout layout;
        SDL_Keycode label;
        SDL_Scancode place;
        // A set of key bits, where 0 means the press stands for no game key.
        KeyBits keys;
    } cases[] = {
        {"QWERTY H", Layout::Qwerty, SDLK_h, SDL_SCANCODE_H, KeyBit(Key::H)},
        {"AZERTY A, in the US place of Q", Layout::Azerty, SDLK_a, SDL_SCANCODE_Q, KeyBit(Key::A)},
        {"AZERTY Q, in the US place of A", Layout::Azerty, SDLK_q, SDL_SCANCODE_A, 0},
        {"AZERTY Z, in the US place of W", Layout::Azerty, SDLK_z, SDL_SCANCODE_W, 0},
        {"BEPO H, in the US place of the full stop", Layout::Bepo, SDLK_h, SDL_SCANCODE_PERIOD, KeyBit(Key::H)},
        {"BEPO C, in the US place of H", Layout::Bepo, SDLK_c, SDL_SCANCODE_H, 0},
        {"Dvorak V, in the US place of the full stop", Layout::Dvorak, SDLK_v, SDL_SCANCODE_PERIOD, KeyBit(Key::V)},
        {"Dvorak K, in the US place of V", Layout::Dvorak, SDLK_k, SDL_SCANCODE_V, 0},
        {"Dvorak up arrow", Layout::Dvorak, SDLK_UP, SDL_SCANCODE_UP, KeyBit(Key::Up)},
        {"Russian er, in the US place of H", Layout::Russian, kCyrillicEr, SDL_SCANCODE_H, KeyBit(Key::H)},
        {"Russian ka, in the US place of R", Layout::Russian, kCyrillicKa, SDL_SCANCODE_R, KeyBit(Key::R)},
        {"Russian em, in the US place of V", Layout::Russian, kCyrillicEm, SDL_SCANCODE_V, KeyBit(Key::V)},
        {"Russian full stop, in the US place of the slash", Layout::Russian, '.', SDL_SCANCODE_SLASH, 0},
        {"Russian left arrow", Layout::Russian, SDLK_LEFT, SDL_SCANCODE_LEFT, KeyBit(Key::Left)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Make(c.layout).KeysAt(c.label, c.place), c.keys);
    }
}
