/*
 * Decides which places on the keyboard give which action, from the player's choice or the layout's
 * defaults. AllInForce is the centre of it: it goes through the actions in order and lets the
 * first that asks for a place have it. Held answers for keys polled by place, while KeysAt and
 * CommandAt answer for a single key given by label and place. An action gives either a game key or
 * a window command, and the two kinds share one order, so either can shadow the other.
 */
#include "platform/KeyBindings.h"

#include "platform/KeyLayout.h"

#include <algorithm>

namespace platform {
namespace {

constexpr CommandKey kNoCommandKey = CommandKey::Count;

// One action's fixed facts: the name it is looked up by, and either the game key it gives or the
// window command's default keys.
struct ActionKey {
    std::string_view name;
    // The game's key it gives, Key::Count for a window command, which comes
    // from its own keys instead.
    Key key;
    // In a list with only one entry the second would become the enumerator of value zero, not
    // kNoCommandKey, so rows with a single key write the blank out.
    CommandKey commandKeys[KeyBindings::kMostKeys] = {kNoCommandKey, kNoCommandKey}; // each named, when any is
};

// In the order of Action.
constexpr ActionKey kActionKeys[] = {
    {"steer_left", Key::A},
    {"steer_right", Key::D},
    {"free_forward", Key::W},
    {"free_back", Key::S},
    {"lamps", Key::F},
    {"day_night", Key::H},
    {"view", Key::V},
    {"restart", Key::R},
    {"pause", Key::P},
    {"sound", Key::Count, {CommandKey::Digit1, CommandKey::F1}},
    {"full_screen", Key::Count, {CommandKey::F11, kNoCommandKey}},
    {"screenshot", Key::Count, {CommandKey::F12, kNoCommandKey}},
};
// The table is indexed by action number throughout, so its rows must match Action in count as well
// as order.
static_assert(std::size(kActionKeys) == static_cast<std::size_t>(KeyBindings::kActions));

// The menu's keys, never rebound.
constexpr Key kFixedKeys[] = {Key::Left, Key::Right, Key::Up, Key::Down, Key::Enter};

KeyBindings::Action ActionAt(int index) { return static_cast<KeyBindings::Action>(index); }

bool IsCommand(int at) { return kActionKeys[at].key == Key::Count; }

// Zero marks an empty slot in Places, so asking for place 0 must not match one.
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

std::optional<Key> KeyBindings::KeyOf(Action action)
{
    if (IsCommand(static_cast<int>(action)))
        return std::nullopt;
    return kActionKeys[static_cast<int>(action)].key;
}

bool KeyBindings::Bind(Action action, Places keys)
{
    // The first slot has to name a key, and Escape is refused in either slot. A refused binding
    // leaves the old one as it was.
    if (keys[0] <= 0 || Has(keys, kEscape))
        return false;
    places[static_cast<int>(action)] = keys;
    return true;
}

// Searches the stored places only; a default worked out from a layout is not found here.
std::optional<KeyBindings::Action> KeyBindings::Holder(int place) const
{
    for (int i = 0; i < kActions; ++i) {
        if (Has(places[i], place))
            return ActionAt(i);
    }
    return std::nullopt;
}

// Gives one place to an action and settles with those that had it. From the defaults, giving V's
// place to the lamps moves the view to F's place and returns the view.
std::optional<KeyBindings::Action> KeyBindings::Take(Action action, int place, const KeyLayout& layout)
{
    if (place <= 0 || place == kEscape)
        return std::nullopt;
    // Worked out once before any change: both the old places and the holder must describe the
    // state before the swap.
    const std::array<Places, kActions> inForce = AllInForce(layout);
    const int at = static_cast<int>(action);
    const Places old = inForce[at];
    std::optional<Action> from;
    for (int i = 0; i < kActions; ++i) {
        if (i != at && Has(inForce[i], place))
            from = ActionAt(i);
    }
    // Every other action that asks for the place, in force or shadowed by
    // one before it, lets it go, so that no order can hand it back.
    for (int i = 0; i < kActions; ++i) {
        // An action still on its default gets its places written out once it has to give one up,
        // and no longer follows the default.
        const Places wanted = IsDefault(ActionAt(i)) ? DefaultPlaces(ActionAt(i), layout) : places[i];
        if (i == at || !Has(wanted, place))
            continue;
        // The holder takes over the whole old list in place of its own. If the lamps take F1 from
        // the sound, the sound is left with F and loses its 1 too.
        if (from == ActionAt(i) && old[0] != 0) {
            places[i] = old;
            continue;
        }
        // Reached by shadowed actions, and by the holder when there is nothing to swap. They keep
        // their other key, moved to the front: places {a, b} without a become {b, 0}.
        Places kept{};
        int n = 0;
        for (int p : wanted) {
            if (p > 0 && p != place)
                kept[n++] = p;
        }
        places[i] = n > 0 ? kept : Places{kNoKey, 0};
    }
    // The action ends up with this place alone, even if it had two before.
    places[at] = {place, 0};
    return from;
}

KeyBindings::Places KeyBindings::DefaultPlaces(Action action, const KeyLayout& layout)
{
    const ActionKey& names = kActionKeys[static_cast<int>(action)];
    if (!IsCommand(static_cast<int>(action)))
        return {layout.PlaceOf(names.key), 0};
    Places defaults{};
    // An empty slot becomes 0, which AllInForce skips.
    for (int i = 0; i < kMostKeys; ++i)
        defaults[i] = names.commandKeys[i] == kNoCommandKey ? 0 : layout.PlaceOf(names.commandKeys[i]);
    return defaults;
}

KeyBindings::Places KeyBindings::InForce(Action action, const KeyLayout& layout) const
{
    // An action's places depend on what those before it hold, so the whole table is worked out
    // even for one.
    return AllInForce(layout)[static_cast<int>(action)];
}

std::array<KeyBindings::Places, KeyBindings::kActions> KeyBindings::AllInForce(const KeyLayout& layout) const
{
    std::array<Places, kActions> inForce{};
    for (int at = 0; at < kActions; ++at) {
        const Action action = ActionAt(at);
        const Places wanted = IsDefault(action) ? DefaultPlaces(action, layout) : places[at];
        int n = 0;
        for (int place : wanted) {
            // Kept places are packed to the front, so a zero in the first slot means the action
            // has none; Take relies on that. With the lamps on V's place, the view, which comes
            // later, is left empty.
            if (place > 0 && !TakenBefore(inForce, at, place))
                inForce[at][n++] = place;
        }
    }
    return inForce;
}

std::string KeyBindings::Shown(Action action, const KeyLayout& layout) const
{
    std::string shown;
    // Shows what is in force, so a shadowed key is left out and an action without keys gives an
    // empty string. Two labels are joined by a slash.
    for (int place : InForce(action, layout)) {
        if (place != 0)
            shown += (shown.empty() ? "" : "/") + KeyLayout::LabelAt(place);
    }
    return shown;
}

bool KeyBindings::TakenBefore(const std::array<Places, kActions>& inForce, int at, int place)
{
    // Looks only at rows before the given one, which lets AllInForce call it while the later rows
    // are still being filled.
    return std::any_of(inForce.begin(), inForce.begin() + at, [place](const Places& p) { return Has(p, place); });
}

KeyBits KeyBindings::Held(const KeyLayout& layout, const std::function<bool(int place)>& isHeld) const
{
    KeyBits held = 0;
    // The menu's keys are polled apart from the bindings, so they still work when an action has
    // been given the same place.
    for (Key key : kFixedKeys) {
        if (isHeld(layout.PlaceOf(key)))
            held |= KeyBit(key);
    }
    const std::array<Places, kActions> inForce = AllInForce(layout);
    for (int i = 0; i < kActions; ++i) {
        // Window commands have no bit in KeyBits; their Key::Count must not reach KeyBit.
        if (IsCommand(i))
            continue;
        for (int place : inForce[i]) {
            if (place != 0 && isHeld(place))
                held |= KeyBit(kActionKeys[i].key);
        }
    }
    return held;
}

// Tells whether a pressed key gives the action. The player's own choice goes by place alone,
// whatever the label, while a default goes by the layout's matching of the label, unless an
// earlier action holds that place.
bool KeyBindings::Gives(const KeyLayout& layout, const std::array<Places, kActions>& inForce, int at,
                        std::int32_t label, int place) const
{
    if (!IsDefault(ActionAt(at)))
        return Has(inForce[at], place);
    // A default goes by the label, as the layout finds the game's own key.
    if (TakenBefore(inForce, at, place))
        return false;
    if (!IsCommand(at))
        return (layout.KeysAt(label, place) & KeyBit(kActionKeys[at].key)) != 0;
    return std::any_of(std::begin(kActionKeys[at].commandKeys), std::end(kActionKeys[at].commandKeys),
                       [&](CommandKey key) { return key != kNoCommandKey && layout.IsAt(key, label, place); });
}

KeyBits KeyBindings::KeysAt(const KeyLayout& layout, std::int32_t label, int place) const
{
    const KeyBits fromLayout = layout.KeysAt(label, place);
    KeyBits keys = 0;
    // Only the menu's keys are taken straight from the layout. Letters go through the bindings
    // below, or a rebound action would still answer to its old key.
    for (Key key : kFixedKeys)
        keys |= fromLayout & KeyBit(key);
    const std::array<Places, kActions> inForce = AllInForce(layout);
    for (int i = 0; i < kActions; ++i) {
        if (!IsCommand(i) && Gives(layout, inForce, i, label, place))
            keys |= KeyBit(kActionKeys[i].key);
    }
    return keys;
}

// The window command's side of KeysAt, with the same test for a match; the first command in the
// order of actions wins.
std::optional<KeyBindings::Action> KeyBindings::CommandAt(const KeyLayout& layout, std::int32_t label, int place) const
{
    const std::array<Places, kActions> inForce = AllInForce(layout);
    for (int i = 0; i < kActions; ++i) {
        if (IsCommand(i) && Gives(layout, inForce, i, label, place))
            return ActionAt(i);
    }
    return std::nullopt;
}

} // namespace platform
