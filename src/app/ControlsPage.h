#pragma once
// The controls page under the pause menu, without its drawing: one line an
// action with its keys and controller button in force, then "Reset all" and
// "Back". Enter on an action's line waits for the next key or button, which
// the action then takes by its place (a key another action had is swapped:
// that one gets the chosen action's old keys, and the page says so); Escape
// while waiting cancels, and is never bound. The settings it changes are the
// player's, kept and in force at once through the application.
#include "app/Settings.h"
#include "platform/KeyBindings.h"

#include <optional>
#include <string>

namespace platform {
class KeyLayout;
}

class ControlsPage {
public:
    using Action = platform::KeyBindings::Action;
    static constexpr int kActions = platform::KeyBindings::kActions;
    // The lines: one per action in the order of Action, then these two.
    static constexpr int kResetLine = kActions;
    static constexpr int kBackLine = kActions + 1;
    static constexpr int kLines = kActions + 2;

    // Up and Down choose a line, Act (Enter, the controller's A) works it,
    // Back (the pause key, Back, Start) returns to the menu from any line.
    enum class Press { Up, Down, Act, Back };
    enum class Outcome { None, Changed, Closed };

    // Opens on the first action, with nothing to say.
    void Open();
    bool IsOpen() const { return open; }
    void Close() { open = waiting = false; }
    int Chosen() const { return chosen; }
    bool Waiting() const { return waiting; }

    // Changed when `settings` differ from before the press. Nothing while waiting.
    Outcome Handle(Press press, Settings& settings);
    // A key that went down while waiting, by its place in `layout`; Escape cancels.
    Outcome KeyPressed(int place, Settings& settings, const platform::KeyLayout& layout);
    // A controller button (SDL's number) that went down while waiting.
    Outcome ButtonPressed(int button, Settings& settings);
    // Stops waiting, nothing changed.
    void Cancel();

    // The page's words in the language in use.
    static const char* Title();
    static const char* LineLabel(int line);
    // What the page says under its lines: the prompt while waiting, or what
    // the last change did; empty when there is nothing to say.
    std::string Notice() const;
    static const char* Help();

private:
    // What the last change did, for Notice.
    enum class Said { Nothing, Took, Reset };
    // `action` took what `label` names from the one that gave it up, if any.
    void Took(Action action, std::optional<Action> gaveUp, std::string label);

    bool open = false;
    bool waiting = false;
    int chosen = 0;
    Said said = Said::Nothing;
    Action taker = Action::SteerLeft;
    Action from = Action::SteerLeft;
    std::string what; // the key's or the button's label that was taken
};
