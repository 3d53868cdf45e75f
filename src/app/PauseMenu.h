#pragma once
// The pause menu without its drawing: which line is chosen, what the menu keys
// do to the player's settings, and the words of each line. The HUD draws what
// this says; the application applies and keeps the settings when a key here
// changed them.
#include "app/Settings.h"

#include <array>
#include <string>
#include <vector>

class PauseMenu {
public:
    enum class Item { MusicVolume, EffectsVolume, Quality, FullScreen, Ghost, Course, Controls, Resume, Count };
    static constexpr int kItemCount = static_cast<int>(Item::Count);

    // The menu's keys: Up and Down choose a line, Left and Right change it, Act
    // (Enter, the controller's A) works the chosen line, Resume (P, Back, Start)
    // leaves the menu from any line. Act on Controls opens the controls page.
    enum class Press { Up, Down, Left, Right, Act, Resume };
    enum class Outcome { None, Changed, Resume, Controls };

    // A volume moves by this much a press, from one multiple of it to the next.
    static constexpr int kVolumeStep = 10;

    // The courses the Course line goes through, in order, by id and name.
    struct CourseChoice {
        std::string id;
        std::string name;
    };
    std::vector<CourseChoice> courses;

    // Each pause starts on Resume, so Enter alone takes the player back.
    void Open() { selected = Item::Resume; }
    // Changed when `settings` now differs from before the press.
    Outcome Handle(Press press, Settings& settings);
    Item Selected() const { return selected; }

    static const char* Label(Item item);
    // The setting's value as shown beside its label ("70", "auto", "on", the
    // course's name); empty for Controls and Resume.
    using Value = std::array<char, 48>;
    Value ValueOf(Item item, const Settings& settings) const;

    // The keys and controller buttons the game knows, shown under the menu,
    // in the language in use, with the labels of the player's keys and
    // buttons in force as `keysOf` and `buttonOf` give them.
    static constexpr int kHelpLines = 6;
    using KeysOf = std::string (*)(platform::KeyBindings::Action action);
    static std::array<std::string, kHelpLines> Help(KeysOf keysOf, KeysOf buttonOf);
    // A value of ValueOf as the player reads it: its words ("on", "auto") in
    // the language in use, a number as it is.
    static const char* Shown(const char* value);

private:
    // Onto the next course in the list (or the one before): false when there is no other.
    bool StepCourse(int by, Settings& settings) const;

    Item selected = Item::Resume;
};
