#include "app/PauseMenu.h"

#include "app/Translation.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

PauseMenu::Item Step(PauseMenu::Item item, int by)
{
    const int n = PauseMenu::kItemCount;
    return static_cast<PauseMenu::Item>((static_cast<int>(item) + by + n) % n);
}

// Onto the next multiple of the step in that direction, so a volume read from a
// file as 55 goes to 60 or 50 and then on along the same steps as any other.
int StepVolume(int volume, int direction)
{
    const int step = PauseMenu::kVolumeStep;
    const int clamped = std::clamp(volume, 0, 100);
    const int next = direction > 0 ? (clamped / step + 1) * step : (clamped + step - 1) / step * step - step;
    return std::clamp(next, 0, 100);
}

// Left, Right and Act change the same way on a line with two values.
bool Toggle(PauseMenu::Item item, Settings& settings)
{
    switch (item) {
    case PauseMenu::Item::Quality:
        settings.quality = settings.quality == RenderQuality::Full ? RenderQuality::Auto : RenderQuality::Full;
        return true;
    case PauseMenu::Item::FullScreen:
        settings.fullScreen = !settings.fullScreen;
        return true;
    case PauseMenu::Item::Ghost:
        settings.ghost = !settings.ghost;
        return true;
    default:
        return false;
    }
}

// Every `name` in `line` by `shown`, a dash for nothing.
void Replace(std::string& line, const std::string& name, std::string shown)
{
    if (shown.empty())
        shown = "-";
    for (size_t at = line.find(name); at != std::string::npos; at = line.find(name, at + shown.size()))
        line.replace(at, name.size(), shown);
}

} // namespace

PauseMenu::Outcome PauseMenu::Handle(Press press, Settings& settings)
{
    switch (press) {
    case Press::Resume:
        return Outcome::Resume;
    case Press::Up:
        selected = Step(selected, -1);
        return Outcome::None;
    case Press::Down:
        selected = Step(selected, 1);
        return Outcome::None;
    case Press::Act:
        if (selected == Item::Resume)
            return Outcome::Resume;
        if (selected == Item::Controls)
            return Outcome::Controls;
        if (selected == Item::Course)
            return StepCourse(1, settings) ? Outcome::Changed : Outcome::None;
        return Toggle(selected, settings) ? Outcome::Changed : Outcome::None;
    case Press::Left:
    case Press::Right: {
        if (selected == Item::Course)
            return StepCourse(press == Press::Right ? 1 : -1, settings) ? Outcome::Changed : Outcome::None;
        int* volume = selected == Item::MusicVolume     ? &settings.musicVolume
                      : selected == Item::EffectsVolume ? &settings.effectsVolume
                                                        : nullptr;
        if (volume == nullptr)
            return Toggle(selected, settings) ? Outcome::Changed : Outcome::None;
        const int before = *volume;
        *volume = StepVolume(before, press == Press::Right ? 1 : -1);
        return *volume != before ? Outcome::Changed : Outcome::None;
    }
    }
    return Outcome::None;
}

bool PauseMenu::StepCourse(int by, Settings& settings) const
{
    const int n = static_cast<int>(courses.size());
    int at = 0;
    while (at < n && courses[at].id != settings.course)
        ++at;
    // A course not in the list (there is none such while the game runs) steps from the first.
    const int next = at == n ? 0 : ((at + by) % n + n) % n;
    if (n == 0 || courses[next].id == settings.course)
        return false;
    settings.course = courses[next].id;
    return true;
}

const char* PauseMenu::Label(Item item)
{
    switch (item) {
    // TRANSLATORS: the menu line that chooses the road raced (a race course).
    case Item::Course: return TR("Course");
    case Item::MusicVolume: return TR("Music volume");
    case Item::EffectsVolume: return TR("Effects volume");
    case Item::Quality: return TR("Quality");
    case Item::FullScreen: return TR("Full screen");
    case Item::Ghost: return TR("Ghost car");
    // TRANSLATORS: the menu line that opens the page of keys and buttons.
    case Item::Controls: return TR("Controls");
    default: return TR("Resume");
    }
}

PauseMenu::Value PauseMenu::ValueOf(Item item, const Settings& settings) const
{
    Value value{};
    switch (item) {
    case Item::Course: {
        const char* name = settings.course.c_str();
        for (const CourseChoice& course : courses) {
            if (course.id == settings.course)
                name = course.name.c_str();
        }
        std::snprintf(value.data(), value.size(), "%s", name);
        break;
    }
    case Item::MusicVolume:
        std::snprintf(value.data(), value.size(), "%d", settings.musicVolume);
        break;
    case Item::EffectsVolume:
        std::snprintf(value.data(), value.size(), "%d", settings.effectsVolume);
        break;
    case Item::Quality:
        std::snprintf(value.data(), value.size(), "%s", RenderQualityName(settings.quality));
        break;
    case Item::FullScreen:
        std::snprintf(value.data(), value.size(), "%s", settings.fullScreen ? "on" : "off");
        break;
    case Item::Ghost:
        std::snprintf(value.data(), value.size(), "%s", settings.ghost ? "on" : "off");
        break;
    default:
        break;
    }
    return value;
}

const char* PauseMenu::Shown(const char* value)
{
    // The words ValueOf gives, RenderQualityName's among them; numbers are shown as they are.
    static constexpr const char* kWords[] = {
        // TRANSLATORS: the values beside the pause menu's settings: a switch
        // on or off, and the picture quality, "auto" (the scene drawn smaller
        // when frames come late) or "full" (always the whole picture).
        TR_MARK_IN("setting value", "on"),
        TR_MARK_IN("setting value", "off"),
        TR_MARK_IN("setting value", "auto"),
        TR_MARK_IN("setting value", "full"),
    };
    for (const char* keyed : kWords) {
        if (std::strcmp(std::strchr(keyed, '\004') + 1, value) == 0)
            return Translation::InContext(keyed);
    }
    return value;
}

std::array<std::string, PauseMenu::kHelpLines> PauseMenu::Help(KeysOf keysOf, KeysOf buttonOf)
{
    // Key first, the controller's button in brackets, as in the README's table.
    static constexpr std::array<const char*, kHelpLines> lines = {
        // TRANSLATORS: the keys are named by their labels, the game
        // controller's buttons (in brackets) as on an Xbox pad: keep both.
        // A name in braces stands for the player's key for that action (A,
        // D, F and so on unless the player chose others), one in angle
        // brackets for the player's controller button: keep them as they are.
        TR_MARK("Steer: Left/Right or {steer_left}/{steer_right} (left stick, d-pad)"),
        TR_MARK("Lamps: {lamps} (<lamps>)    Day/night: {day_night} (<day_night>)    View: {view} (<view>)"),
        TR_MARK("Free view: {free_forward} {steer_left} {free_back} {steer_right}, arrows, mouse (both sticks)"),
        TR_MARK("Sound: {sound} (<sound>)    Restart: {restart} (<restart>)    Screenshot: {screenshot}"),
        TR_MARK("Pause: {pause} (<pause>)    Full screen: {full_screen} or Alt+Enter"),
        TR_MARK("Menu: Up/Down, Left/Right, Enter (A)    Quit: Esc"),
    };
    std::array<std::string, kHelpLines> shown{};
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string line = Translation::Of(lines[i]);
        for (int a = 0; a < platform::KeyBindings::kActions; ++a) {
            const auto action = static_cast<platform::KeyBindings::Action>(a);
            const std::string_view name = platform::KeyBindings::Name(action);
            // An action left without a key or button (another took it) shows a dash.
            Replace(line, "{" + std::string(name) + "}", keysOf(action));
            Replace(line, "<" + std::string(name) + ">", buttonOf(action));
        }
        shown[i] = line;
    }
    return shown;
}
