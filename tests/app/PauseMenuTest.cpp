// The pause menu's logic: key sequences from a fresh pause, and what they leave
// in the settings, which line is chosen and what the last key did.
#include "app/PauseMenu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Item = PauseMenu::Item;
using MenuPress = PauseMenu::Press;
using Outcome = PauseMenu::Outcome;
// One letter per press keeps a whole key sequence on one row of the tables below; A is the Act
// press, which the case names call Enter.
constexpr MenuPress U = MenuPress::Up, D = MenuPress::Down, L = MenuPress::Left, R = MenuPress::Right,
                    A = MenuPress::Act;

// Builds both the settings a case starts from and those it expects, so a field not named here,
// such as the course, has its default on both sides and cannot make them differ.
Settings With(int music, int effects, RenderQuality quality = RenderQuality::Auto, bool full = false, bool ghost = true)
{
    Settings s;
    s.musicVolume = music;
    s.effectsVolume = effects;
    s.quality = quality;
    s.fullScreen = full;
    s.ghost = ghost;
    return s;
}

} // namespace

// Each case opens a menu of its own, feeds it the keys in order and compares three things: the
// settings, the chosen line and the outcome of the final key.
TEST(PauseMenu, KeySequencesChooseAndChange)
{
    struct Case {
        const char* name;
        Settings before;
        std::vector<MenuPress> keys;
        Settings after;
        Item chosen;
        // The outcome of the final key only; with no keys it stays None.
        Outcome last;
    };
    // Both volumes lie on a step of ten, so a single press gives 40 or 60.
    const Settings start = With(50, 50);
    // The sequences count lines from Resume, which is last: one Down wraps to music and a second
    // reaches effects, while Ups pass controls, course, ghost, full screen and quality in that
    // order. A line added to or moved in the menu shifts these counts. An odd volume goes to the
    // next multiple of ten in the direction pressed, so 55 becomes 60 or 50, not 65 or 45.
    const Case cases[] = {
        {"opens on resume", start, {}, start, Item::Resume, Outcome::None},
        {"down wraps to the first line", start, {D}, start, Item::MusicVolume, Outcome::None},
        {"up goes to the line above", start, {U}, start, Item::Controls, Outcome::None},
        {"Enter on controls opens its page", start, {U, A}, start, Item::Controls, Outcome::Controls},
        {"Left and Right on controls change nothing", start, {U, L, R}, start, Item::Controls, Outcome::None},
        {"music down a step", start, {D, L}, With(40, 50), Item::MusicVolume, Outcome::Changed},
        {"effects up two steps", start, {D, D, R, R}, With(50, 70), Item::EffectsVolume, Outcome::Changed},
        {"volume stops at 100", With(90, 50), {D, R, R}, With(100, 50), Item::MusicVolume, Outcome::None},
        {"volume stops at 0", With(50, 10), {D, D, L, L}, With(50, 0), Item::EffectsVolume, Outcome::None},
        {"an odd volume goes onto the steps, up",
         With(55, 50),
         {D, R},
         With(60, 50),
         Item::MusicVolume,
         Outcome::Changed},
        {"an odd volume goes onto the steps, down",
         With(55, 50),
         {D, L},
         With(50, 50),
         Item::MusicVolume,
         Outcome::Changed},
        {"Enter leaves a volume alone", start, {D, A}, start, Item::MusicVolume, Outcome::None},
        {"quality by Right",
         start,
         {U, U, U, U, U, R},
         With(50, 50, RenderQuality::Full),
         Item::Quality,
         Outcome::Changed},
        {"quality by Left and back by Enter", start, {U, U, U, U, U, L, A}, start, Item::Quality, Outcome::Changed},
        {"full screen by Enter",
         start,
         {U, U, U, U, A},
         With(50, 50, RenderQuality::Auto, true),
         Item::FullScreen,
         Outcome::Changed},
        {"ghost off by Left",
         start,
         {U, U, U, L},
         With(50, 50, RenderQuality::Auto, false, false),
         Item::Ghost,
         Outcome::Changed},
        {"Left and Right on resume change nothing", start, {L, R}, start, Item::Resume, Outcome::None},
        {"Enter on resume resumes", start, {U, D, A}, start, Item::Resume, Outcome::Resume},
        {"the resume key resumes from any line",
         start,
         {D, R, MenuPress::Resume},
         With(60, 50),
         Item::MusicVolume,
         Outcome::Resume},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseMenu menu;
        menu.Open();
        // A copy, because Handle changes the settings it is given and the case must stay as
        // written.
        Settings settings = c.before;
        Outcome last = Outcome::None;
        // Each press overwrites the outcome before it. In "volume stops at 100" the first Right
        // takes 90 to 100 and the second finds nothing left to change, so None is what remains.
        for (MenuPress p : c.keys)
            last = menu.Handle(p, settings);
        // The message prints only the volumes; if both are as expected, the difference is in
        // another field.
        EXPECT_TRUE(settings == c.after) << "music " << settings.musicVolume << ", effects " << settings.effectsVolume;
        EXPECT_EQ(menu.Selected(), c.chosen);
        EXPECT_EQ(last, c.last);
    }
}

// The Down comes before Open so that Open has a moved selection to put back.
TEST(PauseMenu, EveryPauseStartsOnResume)
{
    PauseMenu menu;
    Settings settings;
    menu.Handle(MenuPress::Down, settings);
    menu.Open();
    EXPECT_EQ(menu.Selected(), Item::Resume);
}

TEST(PauseMenu, ValuesShowEachSettingAsItStands)
{
    struct Case {
        Settings settings;
        // In the order of Item, since the loop below turns the index into an Item. The last two,
        // controls and resume, have no value and show an empty text.
        const char* values[PauseMenu::kItemCount];
    };
    // A volume off the steps, such as 5, is shown as it is and not rounded.
    const Case cases[] = {
        {With(70, 0, RenderQuality::Full, true, false), {"70", "0", "full", "on", "off", "Dusk Loop", "", ""}},
        {With(100, 5, RenderQuality::Auto, false, true), {"100", "5", "auto", "off", "on", "Dusk Loop", "", ""}},
    };
    PauseMenu menu;
    // Pairs of id and title. The cases leave the course at its default, which has to show as the
    // title "Dusk Loop".
    menu.courses = {{"original", "Dusk Loop"}, {"sweepers", "Long Sweepers"}};
    for (const Case& c : cases) {
        for (int i = 0; i < PauseMenu::kItemCount; ++i)
            EXPECT_EQ(std::string(menu.ValueOf(static_cast<Item>(i), c.settings).data()), c.values[i]);
    }
}

TEST(PauseMenu, TheCourseLineGoesRoundTheCoursesBothWays)
{
    PauseMenu menu;
    menu.courses = {{"original", "Dusk Loop"}, {"sweepers", "Long Sweepers"}, {"chicanes", "Chicane Weave"}};
    menu.Open();
    Settings settings;
    // Two Ups from Resume: the first lands on controls, the second on the course.
    menu.Handle(MenuPress::Up, settings);
    menu.Handle(MenuPress::Up, settings);
    ASSERT_EQ(menu.Selected(), Item::Course);
    struct Step {
        MenuPress press;
        const char* course;
    };
    // Right, Enter and Left as a player would press them, wrapping at both ends.
    const Step steps[] = {{R, "sweepers"}, {A, "chicanes"}, {R, "original"}, {L, "chicanes"}, {L, "sweepers"}};
    // The settings carry over from step to step, so each expected course follows from the one
    // before: the third press wraps from the last course to the first, and the fourth wraps back.
    for (const Step& step : steps) {
        EXPECT_EQ(menu.Handle(step.press, settings), Outcome::Changed);
        EXPECT_EQ(settings.course, step.course);
    }
    // The settings hold the id "sweepers" after the last step, while the menu shows its title.
    EXPECT_EQ(std::string(menu.ValueOf(Item::Course, settings).data()), "Long Sweepers");

    // One course only: nothing to change to. An id not in the list (a course
    // file gone since) steps onto the first course.
    menu.courses.resize(1);
    // The steps above ended on "sweepers", which the shortened list no longer has; without this
    // line the press would count as one from an unknown id and report a change.
    settings.course = "original";
    EXPECT_EQ(menu.Handle(R, settings), Outcome::None);
    settings.course = "gone";
    // An id without a title in the list is shown as the id itself.
    EXPECT_EQ(std::string(menu.ValueOf(Item::Course, settings).data()), "gone");
    EXPECT_EQ(menu.Handle(L, settings), Outcome::Changed);
    EXPECT_EQ(settings.course, "original");
}

// The controls list names the keys and buttons in force: with the game's own
// the lines read as they always did, and a key or button bound elsewhere shows
// wherever its action is named; an action left without one shows a dash.
TEST(PauseMenu, TheControlsListNamesTheKeysAndButtonsInForce)
{
    using Action = platform::KeyBindings::Action;
    const auto own = [](Action action) -> std::string {
        // Indexed by the action's number, so the names must stand in the order of the enum, one
        // for every action.
        static const char* const kKeys[] = {"A", "D", "W", "S", "F", "H", "V", "R", "P", "1/F1", "F11", "F12"};
        return kKeys[static_cast<int>(action)];
    };
    const auto ownButton = [](Action action) -> std::string {
        // Same order as the keys above; a dash stands for an action without a button.
        static const char* const kButtons[] = {"-", "-", "-", "-", "X", "B", "Y", "Start", "Back", "A", "-", "-"};
        return kButtons[static_cast<int>(action)];
    };
    // Answers for keys and buttons alike. One name contains a slash and one is empty, and all
    // other actions share Q, so any place still showing one of the game's own names stands out.
    const auto rebound = [](Action action) -> std::string {
        switch (action) {
        case Action::SteerLeft: return "J/Keypad 4";
        case Action::SteerRight: return "L";
        case Action::DayNight: return "";
        default: return "Q";
        }
    };
    const std::array<std::string, PauseMenu::kHelpLines> ownLines = {
        "Steer: Left/Right or A/D (left stick, d-pad)",     "Lamps: F (X)    Day/night: H (B)    View: V (Y)",
        "Free view: W A S D, arrows, mouse (both sticks)",  "Sound: 1/F1 (A)    Restart: R (Start)    Screenshot: F12",
        "Pause: P (Back)    Full screen: F11 or Alt+Enter", "Menu: Up/Down, Left/Right, Enter (A)    Quit: Esc",
    };
    EXPECT_EQ(PauseMenu::Help(own, ownButton), ownLines);
    const std::array<std::string, PauseMenu::kHelpLines> reboundLines = PauseMenu::Help(rebound, rebound);
    // Left/Right stays in the line whatever is bound; only the part after "or" follows the
    // bindings, here "J/Keypad 4" and "L" joined by a slash.
    EXPECT_EQ(reboundLines[0], "Steer: Left/Right or J/Keypad 4/L (left stick, d-pad)");
    // The empty name of the day/night action becomes a dash both as key and as button.
    EXPECT_EQ(reboundLines[1], "Lamps: Q (Q)    Day/night: - (-)    View: Q (Q)");
    // The steering keys also move the free view sideways, so their new names appear second and
    // fourth, where A and D stood.
    EXPECT_EQ(reboundLines[2], "Free view: Q J/Keypad 4 Q L, arrows, mouse (both sticks)");
    // The screenshot shows its key alone, even though a button name is supplied for it here.
    EXPECT_EQ(reboundLines[3], "Sound: Q (Q)    Restart: Q (Q)    Screenshot: Q");
}
