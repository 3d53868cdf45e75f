#pragma once
// The player's keys for the game's actions: each action that the controls list
// shows gives one of the game's keys (steer left gives A, which the game reads
// as steering left and as the free view's move left), from one or two keys of
// the player's choosing. A key is kept by its place on the keyboard, so a
// binding survives a change of layout; it is shown by the label the layout in
// use gives that place. An action the player left alone follows the game's own
// key as KeyLayout finds it (the key carrying its letter), exactly as before
// bindings existed.
//
// The arrows and Enter are the menu's keys and stay as they are besides
// whatever is bound; Escape always quits and is never bound. A place bound to
// two actions belongs to the one first in the order of Action alone.
#include "platform/InputSnapshot.h"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace platform {

class KeyLayout;

class KeyBindings {
public:
    enum class Action { SteerLeft, SteerRight, FreeForward, FreeBack, Lamps, DayNight, View, Restart, Pause, Count };
    static constexpr int kActions = static_cast<int>(Action::Count);
    static constexpr int kMostKeys = 2;
    // Places as SDL's scan codes number them (the USB numbers), 0 for none.
    using Places = std::array<int, kMostKeys>;
    static constexpr int kEscape = 41;

    // As settings.toml names it: "steer_left".
    static std::string_view Name(Action action);
    static std::optional<Action> Named(std::string_view name);
    // The game's key that the action gives.
    static Key KeyOf(Action action);

    // The player's places for `action`, all 0 while it follows its default.
    const Places& Bound(Action action) const { return places[static_cast<int>(action)]; }
    bool IsDefault(Action action) const { return Bound(action)[0] == 0; }
    // False, and nothing changed, for no place at all or for Escape.
    bool Bind(Action action, Places keys);
    void Reset(Action action) { places[static_cast<int>(action)] = {}; }
    // The action the player bound to `place`, if any.
    std::optional<Action> Holder(int place) const;

    // Where the action's keys sit in `layout`, less the places an action
    // before it already has.
    Places InForce(Action action, const KeyLayout& layout) const;
    // The game's keys held while the places that `isHeld` says are held.
    KeyBits Held(const KeyLayout& layout, const std::function<bool(int place)>& isHeld) const;
    // The game's keys that a key going down gives, from its label and place.
    KeyBits KeysAt(const KeyLayout& layout, std::int32_t label, int place) const;

    bool operator==(const KeyBindings&) const = default;

private:
    std::array<Places, kActions> AllInForce(const KeyLayout& layout) const;
    static bool TakenBefore(const std::array<Places, kActions>& inForce, int at, int place);

    std::array<Places, kActions> places{};
};

} // namespace platform
