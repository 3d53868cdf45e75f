#pragma once
// The player's game controller buttons for the game's actions, the
// controller's side of KeyBindings: each action has one button or none, kept
// by the name SDL's controller mapping gives it ("x", "leftshoulder"), which
// is where the button sits on the pad whatever its label. An action the
// player left alone keeps the game's own button (the lamps X, the view Y,
// day and night B, the sound A, restart Start, the pause Back; none for the
// others, which the sticks and the d-pad cover).
//
// The menu's buttons stay as they are besides whatever is bound: the d-pad
// is the arrows, A is Enter and Start resumes. A button bound to two actions
// belongs to the one first in the order of Action alone.
#include "platform/InputSnapshot.h"
#include "platform/KeyBindings.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class ButtonBindings {
public:
    using Action = KeyBindings::Action;
    // Buttons as SDL numbers them (SDL_GameControllerButton).
    static constexpr int kNone = -1;
    static constexpr int kButtons = 21;

    // By SDL's name ("a", "dpup"; as SDL spells it), kNone when none has it; and back.
    static int Named(std::string_view name);
    static std::string NameOf(int button);
    // As the player reads it on a common pad: "A", "LB", "D-pad up"; "-" for none.
    static std::string LabelOf(int button);
    static int DefaultOf(Action action);

    bool IsDefault(Action action) const { return !bound[static_cast<int>(action)].has_value(); }
    // The player's button, kNone for none; only for an action not left alone.
    int Bound(Action action) const { return bound[static_cast<int>(action)].value_or(kNone); }
    // False, and nothing changed, for a number SDL has no button for.
    bool Bind(Action action, int button);
    void ResetAll() { bound = {}; }
    // The button the action has, kNone when it has none or one before it has it.
    int InForce(Action action) const;
    // `button` for `action`; the action that had it in force takes the one
    // `action` had, and is returned.
    std::optional<Action> Take(Action action, int button);

    // The game's keys a button gives, the menu's among them.
    KeyBits KeysOf(int button) const;
    // The window command a button gives, if any.
    std::optional<Action> CommandOf(int button) const;

    bool operator==(const ButtonBindings&) const = default;

private:
    int Wanted(int at) const;

    std::array<std::optional<int>, KeyBindings::kActions> bound{};
};

} // namespace platform
