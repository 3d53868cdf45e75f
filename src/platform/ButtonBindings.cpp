/*
 * Settles which button each action has and turns a pressed button into game keys or a window
 * command. Wanted gives what an action asks for, the player's choice or else the default, and
 * InForce takes it away when an earlier action asks for the same button. Take, KeysOf and
 * CommandOf all go through InForce, so they agree on who owns a button. Numbers, names and
 * defaults are SDL's own.
 */
#include "platform/ButtonBindings.h"

#include <SDL.h>

#include <iterator>

namespace platform {
namespace {

// The header spells these numbers out without including SDL; the build stops here if SDL counts
// its buttons differently.
static_assert(ButtonBindings::kButtons == SDL_CONTROLLER_BUTTON_MAX);
static_assert(ButtonBindings::kNone == SDL_CONTROLLER_BUTTON_INVALID);

// In the order of KeyBindings::Action.
constexpr int kDefaults[] = {
    ButtonBindings::kNone,      ButtonBindings::kNone,   ButtonBindings::kNone,   ButtonBindings::kNone,
    SDL_CONTROLLER_BUTTON_X,    SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_A, ButtonBindings::kNone,   ButtonBindings::kNone,
};
// Wanted and DefaultOf index the table by action number, so a new action needs its row here.
static_assert(std::size(kDefaults) == static_cast<std::size_t>(KeyBindings::kActions));

struct FixedButton {
    SDL_GameControllerButton button;
    Key key;
};

// The menu's buttons, never rebound.
constexpr FixedButton kFixed[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left}, {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
    {SDL_CONTROLLER_BUTTON_A, Key::Enter},        {SDL_CONTROLLER_BUTTON_START, Key::Start},
};

// In SDL's order of buttons.
constexpr const char* kLabels[] = {
    "A",        "B",          "X",          "Y",           "Back", "Guide", "Start", "LS", "RS", "LB",       "RB",
    "D-pad up", "D-pad down", "D-pad left", "D-pad right", "Misc", "P1",    "P2",    "P3", "P4", "Touchpad",
};
// LabelOf checks its argument against kButtons alone, so the table must have a label for each
// button.
static_assert(std::size(kLabels) == static_cast<std::size_t>(SDL_CONTROLLER_BUTTON_MAX));

} // namespace

int ButtonBindings::Named(std::string_view name)
{
    // A string_view need not end in a null character, which SDL's C interface relies on, hence the
    // copy.
    return SDL_GameControllerGetButtonFromString(std::string(name).c_str());
}

std::string ButtonBindings::NameOf(int button)
{
    // SDL answers null for a number it has no button for, kNone included, and a std::string must
    // not be built from null.
    const char* name = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
    return name ? name : "";
}

std::string ButtonBindings::LabelOf(int button) { return button >= 0 && button < kButtons ? kLabels[button] : "-"; }

int ButtonBindings::DefaultOf(Action action) { return kDefaults[static_cast<int>(action)]; }

bool ButtonBindings::Bind(Action action, int button)
{
    // kNone passes: stored, it means the player wants no button, which is not the same as an empty
    // entry, where the default applies.
    if (button < kNone || button >= kButtons)
        return false;
    bound[static_cast<int>(action)] = button;
    return true;
}

int ButtonBindings::Wanted(int at) const { return bound[at].value_or(kDefaults[at]); }

int ButtonBindings::InForce(Action action) const
{
    const int at = static_cast<int>(action);
    const int button = Wanted(at);
    // Earlier actions count by what they ask for. With the lamps bound to Y, the view, later in
    // the order and still on its default Y, gets kNone.
    for (int i = 0; i < at; ++i) {
        if (Wanted(i) == button)
            return kNone;
    }
    return button;
}

// Swaps buttons between two actions. From the defaults, giving Y to the lamps finds the view
// holding Y, moves the view to the lamps' old X and returns the view.
std::optional<ButtonBindings::Action> ButtonBindings::Take(Action action, int button)
{
    if (button < 0 || button >= kButtons)
        return std::nullopt;
    const int at = static_cast<int>(action);
    // Read before anything is changed, since every write to bound below can alter what is in
    // force.
    const int old = InForce(action);
    std::optional<Action> from;
    for (int i = 0; i < KeyBindings::kActions; ++i) {
        if (i != at && InForce(static_cast<Action>(i)) == button)
            from = static_cast<Action>(i);
    }
    // Every other action that asks for it lets it go, shadowed or not.
    for (int i = 0; i < KeyBindings::kActions; ++i) {
        // Only the holder gets the old button, which may itself be kNone; shadowed actions end
        // with none, so the button cannot fall to them later.
        if (i != at && Wanted(i) == button)
            bound[i] = from == static_cast<Action>(i) ? old : kNone;
    }
    bound[at] = button;
    return from;
}

// By default Start gives both Key::Start, from the fixed table, and R, from the restart action.
KeyBits ButtonBindings::KeysOf(int button) const
{
    KeyBits keys = 0;
    for (const FixedButton& fixed : kFixed) {
        if (fixed.button == button)
            keys |= KeyBit(fixed.key);
    }
    for (int i = 0; i < KeyBindings::kActions; ++i) {
        const auto action = static_cast<Action>(i);
        const std::optional<Key> key = KeyBindings::KeyOf(action);
        // InForce answers kNone for an action without a button, so a kNone argument would
        // otherwise match all of those.
        if (key && button != kNone && InForce(action) == button)
            keys |= KeyBit(*key);
    }
    return keys;
}

// The counterpart of KeysOf for actions that have no game key. A button is in force for one action
// at most, so the first match is the only one.
std::optional<ButtonBindings::Action> ButtonBindings::CommandOf(int button) const
{
    for (int i = 0; i < KeyBindings::kActions; ++i) {
        const auto action = static_cast<Action>(i);
        if (!KeyBindings::KeyOf(action) && button != kNone && InForce(action) == button)
            return action;
    }
    return std::nullopt;
}

} // namespace platform
