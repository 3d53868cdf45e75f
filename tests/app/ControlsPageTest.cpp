// The controls page's logic: key and button sequences from a fresh page, and
// the keys and buttons in force they leave, with what the page says. Keys are
// judged in the US layout, where every key is in its own place.
#include "app/ControlsPage.h"
#include "platform/ButtonBindings.h"
#include "platform/KeyLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Action = ControlsPage::Action;
using Press = ControlsPage::Press;
using platform::ButtonBindings;
using platform::KeyLayout;

// The callback answers 0 whatever it is asked, so the expected names do not depend on the keyboard
// of the machine running the tests.
const KeyLayout kUs([](std::int32_t) { return 0; });

// One thing the player does on the page.
struct Input {
    enum Kind { Key, Button, Menu, Cancel } kind;
    // A key's place, a button's number or a Press, depending on the kind; a cancel leaves it at 0.
    int value = 0;
};
// Keys are looked up by name, so the cases need no raw place numbers.
Input K(const char* name) { return {Input::Key, KeyLayout::PlaceNamed(name)}; }
Input B(int button) { return {Input::Button, button}; }
Input M(Press press) { return {Input::Menu, static_cast<int>(press)}; }
// kCancel reaches the page through Cancel(), whereas K("Escape") goes through KeyPressed like any
// other key; the cases try both.
const Input kEnter = M(Press::Act), kUp = M(Press::Up), kDown = M(Press::Down), kCancel = {Input::Cancel};

// Down to the line of `action`, from the first.
std::vector<Input> To(Action action, std::vector<Input> then)
{
    // The action's enumerator value is the number of steps down, so this relies on the page
    // listing the actions one per line in the order of the enum, starting at 0. An action with
    // value 3 gets three kDown before `then`.
    std::vector<Input> inputs(static_cast<std::size_t>(action), kDown);
    inputs.insert(inputs.end(), then.begin(), then.end());
    return inputs;
}

// Joins the names the way the cases write them: "P Back" for a key and a button, "A -" for an
// action without a button.
std::string Shown(const Settings& settings, Action action)
{
    return settings.keys.Shown(action, kUs) + " " + ButtonBindings::LabelOf(settings.buttons.InForce(action));
}

} // namespace

// Each case feeds its inputs in order to a fresh page with default settings, then checks the
// bindings it lists, the notice, and whether the page is still waiting or open.
TEST(ControlsPage, KeysAndButtonsAreBoundSwappedCancelledAndReset)
{
    struct Case {
        const char* name;
        std::vector<Input> inputs;
        // Each action's keys and button afterwards, "keys button".
        std::vector<std::pair<Action, const char*>> inForce;
        // What the page says after the last input; an empty text expects no notice.
        const char* notice;
        // Whether the page still expects a key or button when the inputs run out.
        bool waiting;
        bool open;
    };
    // Taking a key or button from another action is a swap: the loser gets what the taker had. The
    // pause takes F and the lamps get P. The sound, shown as "1/F1", ends with F11 alone, so the
    // swap replaces both of its keys. A taker with nothing to give leaves the loser with none:
    // steer left had no button, so the lamps end with "-". Moving up from the first line wraps to
    // Back, the last, and once more to Reset all; the reset case needs a third kUp because it
    // starts on the second line.
    const Case cases[] = {
        {"Enter waits on the chosen action",
         {kEnter},
         {{Action::SteerLeft, "A -"}},
         "Press a key or button for Steer left (Esc: cancel)",
         true,
         true},
        {"a key for steer left",
         {kEnter, K("J")},
         {{Action::SteerLeft, "J -"}, {Action::SteerRight, "D -"}},
         "",
         false,
         true},
        {"the pause takes F from the lamps, which get P",
         To(Action::Pause, {kEnter, K("F")}),
         {{Action::Pause, "F Back"}, {Action::Lamps, "P X"}},
         "Pause took F from Lamps",
         false,
         true},
        {"a window command takes F1 from the sound, which gets F11",
         To(Action::FullScreen, {kEnter, K("F1")}),
         {{Action::FullScreen, "F1 -"}, {Action::Sound, "F11 A"}},
         "Full screen took F1 from Sound",
         false,
         true},
        {"an action's own key changes nothing",
         To(Action::Pause, {kEnter, K("P")}),
         {{Action::Pause, "P Back"}},
         "",
         false,
         true},
        {"Escape cancels and is never bound", {kEnter, K("Escape")}, {{Action::SteerLeft, "A -"}}, "", false, true},
        {"a cancelled wait takes no key after it",
         {kEnter, kCancel, K("J")},
         {{Action::SteerLeft, "A -"}},
         "",
         false,
         true},
        {"the menu's keys do nothing while waiting",
         {kEnter, kDown, M(Press::Back), K("J")},
         {{Action::SteerLeft, "J -"}, {Action::SteerRight, "D -"}},
         "",
         false,
         true},
        {"a button for the lamps, taken from the sound",
         To(Action::Lamps, {kEnter, B(0)}),
         {{Action::Lamps, "F A"}, {Action::Sound, "1/F1 X"}},
         "Lamps took A from Sound",
         false,
         true},
        {"a button for steer left, which had none to give",
         {kEnter, B(2)},
         {{Action::SteerLeft, "A X"}, {Action::Lamps, "F -"}},
         "Steer left took X from Lamps",
         false,
         true},
        {"a button nobody had", {kEnter, B(9)}, {{Action::SteerLeft, "A LB"}}, "", false, true},
        {"Reset all, two lines up from the first",
         {kEnter, K("J"), kDown, kEnter, B(9), kUp, kUp, kUp, kEnter},
         {{Action::SteerLeft, "A -"}, {Action::SteerRight, "D -"}},
         "Every key and button is back to the game's own",
         false,
         true},
        {"Back, the last line", {kUp, kEnter}, {}, "", false, false},
        {"the back key from any line", {kDown, kDown, M(Press::Back)}, {}, "", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new page and new settings for each case, so that no binding or wait carries over from
        // the one before.
        ControlsPage page;
        page.Open();
        Settings settings;
        for (const Input& in : c.inputs) {
            switch (in.kind) {
            case Input::Key: page.KeyPressed(in.value, settings, kUs); break;
            case Input::Button: page.ButtonPressed(in.value, settings); break;
            case Input::Menu: page.Handle(static_cast<Press>(in.value), settings); break;
            // Cancel is handed no settings: giving up a wait has no binding to change.
            case Input::Cancel: page.Cancel(); break;
            }
        }
        // The cases that leave the page list no bindings, so for them this loop checks nothing and
        // only the page's state counts.
        for (const auto& [action, shown] : c.inForce)
            EXPECT_EQ(Shown(settings, action), shown) << platform::KeyBindings::Name(action);
        EXPECT_EQ(page.Notice(), c.notice);
        EXPECT_EQ(page.Waiting(), c.waiting);
        EXPECT_EQ(page.IsOpen(), c.open);
    }
}

// What a press tells the application: Changed exactly when the settings to
// keep differ, so that a press that changes nothing writes nothing.
TEST(ControlsPage, APressIsAChangeOnlyWhenTheBindingsDiffer)
{
    ControlsPage page;
    page.Open();
    Settings settings;
    // Starting to wait alters the page but not the settings, so there is nothing to write yet.
    EXPECT_EQ(page.Handle(Press::Act, settings), ControlsPage::Outcome::None);
    EXPECT_EQ(page.KeyPressed(KeyLayout::PlaceNamed("A"), settings, kUs), ControlsPage::Outcome::Changed)
        << "the default, bound by hand, is the player's own from now on";
    // A key that is taken ends the wait, so the page must be set waiting again before each further
    // try.
    page.Handle(Press::Act, settings);
    // The press before already stored A as the player's own, so the same key now leaves the
    // settings as they were.
    EXPECT_EQ(page.KeyPressed(KeyLayout::PlaceNamed("A"), settings, kUs), ControlsPage::Outcome::None);
    page.Handle(Press::Act, settings);
    // Escape ends the wait without binding, which is why the J that follows finds nothing waiting
    // for it.
    EXPECT_EQ(page.KeyPressed(KeyLayout::PlaceNamed("Escape"), settings, kUs), ControlsPage::Outcome::None);
    EXPECT_EQ(page.KeyPressed(KeyLayout::PlaceNamed("J"), settings, kUs), ControlsPage::Outcome::None)
        << "a key with nothing waiting for it";
    // Still on the first line: one step up wraps to Back, the second reaches Reset all.
    page.Handle(Press::Up, settings);
    page.Handle(Press::Up, settings);
    EXPECT_EQ(page.Handle(Press::Act, settings), ControlsPage::Outcome::Changed);
    // Equality with fresh settings shows that the reset dropped the A bound by hand instead of
    // storing the default in its place.
    EXPECT_TRUE(settings == Settings{});
    EXPECT_EQ(page.Handle(Press::Act, settings), ControlsPage::Outcome::None) << "reset twice";
}
