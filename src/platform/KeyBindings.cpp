#include "platform/KeyBindings.h"

#include "platform/KeyLayout.h"

#include <algorithm>

namespace platform {
namespace {

struct ActionKey {
    std::string_view name;
    Key key;
};

// In the order of Action.
constexpr ActionKey kActionKeys[] = {
    {"steer_left", Key::A}, {"steer_right", Key::D}, {"free_forward", Key::W}, {"free_back", Key::S}, {"lamps", Key::F},
    {"day_night", Key::H},  {"view", Key::V},        {"restart", Key::R},      {"pause", Key::P},
};
static_assert(std::size(kActionKeys) == static_cast<std::size_t>(KeyBindings::kActions));

// The menu's keys, never rebound.
constexpr Key kFixedKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter};

KeyBindings::Action ActionAt(int index) { return static_cast<KeyBindings::Action>(index); }

bool Has(const KeyBindings::Places& places, int place)
{
    return place != 0 && std::find(places.begin(), places.end(), place) != places.end();
}

} // namespace

std::string_view KeyBindings::Name(Action action) { return kActionKeys[static_cast<int>(action)].name; }

std::optional<KeyBindings::Action> KeyBindings::Named(std::string_view name)
{
    for (int i = 0; i < kActions; ++i) {
        if (kActionKeys[i].name == name)
            return ActionAt(i);
    }
    return std::nullopt;
}

Key KeyBindings::KeyOf(Action action) { return kActionKeys[static_cast<int>(action)].key; }

bool KeyBindings::Bind(Action action, Places keys)
{
    if (keys[0] == 0 || Has(keys, kEscape))
        return false;
    places[static_cast<int>(action)] = keys;
    return true;
}

std::optional<KeyBindings::Action> KeyBindings::Holder(int place) const
{
    for (int i = 0; i < kActions; ++i) {
        if (Has(places[i], place))
            return ActionAt(i);
    }
    return std::nullopt;
}

KeyBindings::Places KeyBindings::InForce(Action action, const KeyLayout& layout) const
{
    return AllInForce(layout)[static_cast<int>(action)];
}

std::array<KeyBindings::Places, KeyBindings::kActions> KeyBindings::AllInForce(const KeyLayout& layout) const
{
    std::array<Places, kActions> inForce{};
    for (int at = 0; at < kActions; ++at) {
        const Action action = ActionAt(at);
        const Places wanted = IsDefault(action) ? Places{layout.PlaceOf(KeyOf(action)), 0} : places[at];
        int n = 0;
        for (int place : wanted) {
            if (place != 0 && !TakenBefore(inForce, at, place))
                inForce[at][n++] = place;
        }
    }
    return inForce;
}

bool KeyBindings::TakenBefore(const std::array<Places, kActions>& inForce, int at, int place)
{
    return std::any_of(inForce.begin(), inForce.begin() + at, [place](const Places& p) { return Has(p, place); });
}

KeyBits KeyBindings::Held(const KeyLayout& layout, const std::function<bool(int place)>& isHeld) const
{
    KeyBits held = 0;
    for (Key key : kFixedKeys) {
        if (isHeld(layout.PlaceOf(key)))
            held |= KeyBit(key);
    }
    const std::array<Places, kActions> inForce = AllInForce(layout);
    for (int i = 0; i < kActions; ++i) {
        for (int place : inForce[i]) {
            if (place != 0 && isHeld(place))
                held |= KeyBit(kActionKeys[i].key);
        }
    }
    return held;
}

KeyBits KeyBindings::KeysAt(const KeyLayout& layout, std::int32_t label, int place) const
{
    const KeyBits fromLayout = layout.KeysAt(label, place);
    KeyBits keys = 0;
    for (Key key : kFixedKeys)
        keys |= fromLayout & KeyBit(key);
    const std::array<Places, kActions> inForce = AllInForce(layout);
    for (int i = 0; i < kActions; ++i) {
        const KeyBits bit = KeyBit(kActionKeys[i].key);
        // A default goes by the label, as the layout finds the game's own key.
        const bool gives = IsDefault(ActionAt(i)) ? (fromLayout & bit) != 0 && !TakenBefore(inForce, i, place)
                                                  : Has(inForce[i], place);
        if (gives)
            keys |= bit;
    }
    return keys;
}

} // namespace platform
