#include "app/ControlsPage.h"

#include "app/Translation.h"
#include "platform/ButtonBindings.h"
#include "platform/KeyLayout.h"

#include <array>
#include <cstdio>
#include <utility>

namespace {

using Action = ControlsPage::Action;

// In the order of Action: what each action is called on the page and in the
// messages about it.
constexpr std::array<const char*, ControlsPage::kActions> kActionNames = {
    // TRANSLATORS: the actions on the controls page, each beside its keys.
    TR_MARK_IN("action", "Steer left"),
    TR_MARK_IN("action", "Steer right"),
    TR_MARK_IN("action", "Free view forward"),
    TR_MARK_IN("action", "Free view back"),
    TR_MARK_IN("action", "Lamps"),
    TR_MARK_IN("action", "Day/night"),
    TR_MARK_IN("action", "View"),
    TR_MARK_IN("action", "Restart"),
    TR_MARK_IN("action", "Pause"),
    TR_MARK_IN("action", "Sound"),
    TR_MARK_IN("action", "Full screen"),
    TR_MARK_IN("action", "Screenshot"),
};

const char* NameOf(Action action) { return Translation::InContext(kActionNames[static_cast<int>(action)]); }

std::string Formatted(const char* format, const char* a, const char* b = "", const char* c = "")
{
    char text[160];
    std::snprintf(text, sizeof text, format, a, b, c);
    return text;
}

} // namespace

void ControlsPage::Open()
{
    open = true;
    waiting = false;
    chosen = 0;
    said = Said::Nothing;
}

ControlsPage::Outcome ControlsPage::Handle(Press press, Settings& settings)
{
    if (waiting)
        return Outcome::None;
    switch (press) {
    case Press::Up: chosen = (chosen + kLines - 1) % kLines; return Outcome::None;
    case Press::Down: chosen = (chosen + 1) % kLines; return Outcome::None;
    case Press::Back: Close(); return Outcome::Closed;
    case Press::Act: break;
    }
    if (chosen == kBackLine) {
        Close();
        return Outcome::Closed;
    }
    if (chosen == kResetLine) {
        const Settings before = settings;
        settings.keys.ResetAll();
        settings.buttons.ResetAll();
        said = Said::Reset;
        return settings == before ? Outcome::None : Outcome::Changed;
    }
    waiting = true;
    said = Said::Nothing;
    return Outcome::None;
}

ControlsPage::Outcome ControlsPage::KeyPressed(int place, Settings& settings, const platform::KeyLayout& layout)
{
    if (!waiting || place == 0)
        return Outcome::None;
    waiting = false;
    if (place == platform::KeyBindings::kEscape)
        return Outcome::None;
    const Settings before = settings;
    const auto action = static_cast<Action>(chosen);
    Took(action, settings.keys.Take(action, place, layout), platform::KeyLayout::LabelAt(place));
    return settings == before ? Outcome::None : Outcome::Changed;
}

ControlsPage::Outcome ControlsPage::ButtonPressed(int button, Settings& settings)
{
    if (!waiting || button < 0 || button >= platform::ButtonBindings::kButtons)
        return Outcome::None;
    waiting = false;
    const Settings before = settings;
    const auto action = static_cast<Action>(chosen);
    Took(action, settings.buttons.Take(action, button), platform::ButtonBindings::LabelOf(button));
    return settings == before ? Outcome::None : Outcome::Changed;
}

void ControlsPage::Cancel() { waiting = false; }

void ControlsPage::Took(Action action, std::optional<Action> gaveUp, std::string label)
{
    if (!gaveUp)
        return;
    said = Said::Took;
    taker = action;
    from = *gaveUp;
    what = std::move(label);
}

// TRANSLATORS: the page under the pause menu that lists every action with
// its keys and controller button.
const char* ControlsPage::Title() { return TR("Controls"); }

const char* ControlsPage::LineLabel(int line)
{
    if (line == kResetLine)
        return TR("Reset all");
    if (line == kBackLine)
        return TR("Back");
    return NameOf(static_cast<Action>(line));
}

std::string ControlsPage::Notice() const
{
    if (waiting)
        // TRANSLATORS: %s is an action's name from the controls page.
        return Formatted(TR("Press a key or button for %s (Esc: cancel)"), NameOf(static_cast<Action>(chosen)));
    switch (said) {
    case Said::Took:
        // TRANSLATORS: "Pause took Q from Lamps": the first %s is the action
        // just bound, the second the key or button's label, the third the
        // action that had it and now has the first one's old keys. %1$s,
        // %2$s and %3$s name them in another order.
        return Formatted(TR("%s took %s from %s"), NameOf(taker), what.c_str(), NameOf(from));
    case Said::Reset: return TR("Every key and button is back to the game's own");
    default: return {};
    }
}

const char* ControlsPage::Help() { return TR("Up/Down: choose    Enter: change    Esc: quit"); }
