#pragma once
// The player's keys for the game's actions: each action that the controls list
// shows gives one of the game's keys (steer left gives A, which the game reads
// as steering left and as the free view's move left), or one of the window's
// commands (the sound, full screen, the screenshot), from one or two keys of
// the player's choosing. A key is kept by its place on the keyboard, so a
// binding survives a change of layout; it is shown by the label the layout in
// use gives that place. An action the player left alone follows the game's own
// keys as KeyLayout finds them (the key carrying its letter), exactly as before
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
#include <string>
#include <string_view>

namespace platform {

class KeyLayout;

class KeyBindings {
public:
    enum class Action {
        SteerLeft,
        SteerRight,
        FreeForward,
        FreeBack,
        Lamps,
        DayNight,
        View,
        Restart,
        Pause,
        Sound,
        FullScreen,
        Screenshot,
        Count
    };
    static constexpr int kActions = static_cast<int>(Action::Count);
    static constexpr int kMostKeys = 2;
    // Places as SDL's scan codes number them (the USB numbers), 0 for none;
    // an action bound to kNoKey alone has no key at all.
    using Places = std::array<int, kMostKeys>;
    static constexpr int kNoKey = -1;
    static constexpr int kEscape = 41;

    // As settings.toml names it: "steer_left".
    static std::string_view Name(Action action);
    static std::optional<Action> Named(std::string_view name);
    // The game's key that the action gives; nothing for a window command.
    static std::optional<Key> KeyOf(Action action);

    // The player's places for `action`, all 0 while it follows its default.
    const Places& Bound(Action action) const { return places[static_cast<int>(action)]; }
    bool IsDefault(Action action) const { return Bound(action)[0] == 0; }
    // False, and nothing changed, for no place at all or for Escape.
    bool Bind(Action action, Places keys);
    void Unbind(Action action) { places[static_cast<int>(action)] = {kNoKey, 0}; }
    void Reset(Action action) { places[static_cast<int>(action)] = {}; }
    void ResetAll() { places = {}; }
    // The action the player bound to `place`, if any.
    std::optional<Action> Holder(int place) const;
    // `place` alone for `action`, as a player rebinds a key by pressing it:
    // the action that had it in force before takes the keys `action` had
    // instead (or keeps its others, when `action` had none), and is
    // returned; any other that asked for it lets it go. Nothing changes for
    // Escape.
    std::optional<Action> Take(Action action, int place, const KeyLayout& layout);

    // The places the action's keys take when left alone, in `layout`.
    static Places DefaultPlaces(Action action, const KeyLayout& layout);
    // Where the action's keys sit in `layout`, less the places an action
    // before it already has.
    Places InForce(Action action, const KeyLayout& layout) const;
    // The labels `layout` gives the places in force, joined by '/' ("J/Left");
    // empty when there are none.
    std::string Shown(Action action, const KeyLayout& layout) const;
    // The game's keys held while the places that `isHeld` says are held.
    KeyBits Held(const KeyLayout& layout, const std::function<bool(int place)>& isHeld) const;
    // The game's keys that a key going down gives, from its label and place.
    KeyBits KeysAt(const KeyLayout& layout, std::int32_t label, int place) const;
    // The window command that a key going down gives, if any.
    std::optional<Action> CommandAt(const KeyLayout& layout, std::int32_t label, int place) const;

    bool operator==(const KeyBindings&) const = default;

private:
    std::array<Places, kActions> AllInForce(const KeyLayout& layout) const;
    static bool TakenBefore(const std::array<Places, kActions>& inForce, int at, int place);
    // Whether a key going down gives the action at `at`.
    bool Gives(const KeyLayout& layout, const std::array<Places, kActions>& inForce, int at, std::int32_t label,
               int place) const;

    std::array<Places, kActions> places{};
};

} // namespace platform
