// The player's settings put into force and kept between runs, and the command
// line's choices for this run only, the text's language among them. What is
// kept is what the file held, changed only by the player's own hand (the pause
// menu and its controls page, the full-screen key): the command line's choices, and whatever is in force for another
// reason, are never written.
#include "app/Application.h"

#include "app/AudioPlayer.h"
#include "app/CommandLine.h"
#include "app/CourseChoice.h"
#include "app/Translation.h"
#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "track/CourseCatalogue.h"

#include <iostream>
#include <utility>

bool Application::UsePlayerFiles(const PlayerPaths& where, const CommandLine& line, const LapRecording* replay)
{
    files.paths = where;
    if (!where.Complete())
        std::cerr << "rainlap: no home folder (HOME is unset or not an absolute path, and the system names none);"
                     " nothing is kept this time"
                  << std::endl;
    if (!where.configDir.empty()) {
        files.settingsFile = std::make_unique<SettingsFile>(where.SettingsFile(), std::cerr);
        settings = files.settingsFile->Read();
    }
    platform::SetKeyBindings(settings.keys);
    platform::SetButtonBindings(settings.buttons);
    platform::SetGamepadMappingFile(where.dataDir.empty() ? std::filesystem::path() : where.GamepadMappingFile());
    const CourseCatalogue catalogue(where.dataDir.empty() ? std::filesystem::path() : where.CoursesDir(), std::cerr);
    courses.clear();
    for (const CatalogueEntry& entry : catalogue.Entries())
        courses.push_back(entry.course);
    const std::string replayName = line.replay ? line.replay->string() : std::string();
    const CourseChoice choice = CourseChoice::Make(courses, line.course, replay, replayName, settings.course);
    if (!choice.course) {
        std::cerr << "rainlap: " << choice.refusal << std::endl;
        return false;
    }
    if (!choice.notice.empty())
        std::cerr << "rainlap: " << choice.notice << std::endl;
    // A course file named on the command line is raced this time only, but
    // the menu may come back to it within the run.
    if (choice.fromFile)
        courses.push_back(*choice.course);
    course = *choice.course;
    // A replay leaves the best lap alone: it neither shows it nor replaces it.
    files.OpenCourse(course.id, !line.replay, std::cerr);
    quality = line.quality.value_or(settings.quality);
    startFullScreen = line.fullScreen.value_or(settings.fullScreen);
    return true;
}

void Application::ChooseLanguage(const CommandLine& line, const LanguageChoice::Environment& system,
                                 std::ostream& report)
{
    const std::filesystem::path folder = Translation::CatalogueFolder();
    const LanguageChoice::Result choice =
        LanguageChoice::Choose(system, settings.language, line.language, Translation::Catalogues(folder));
    if (!choice.unknown.empty())
        report << "rainlap: there is no translation for the language \"" << choice.unknown
               << "\"; the text stays in English" << std::endl;
    if (!Translation::Use(choice.language, folder))
        report << "rainlap: the C.UTF-8 locale is missing, so the text stays in English" << std::endl;
}

Settings Application::SettingsInForce() const
{
    Settings inForce = settings;
    inForce.fullScreen = window.HasWindow() ? window.IsFullScreen() : startFullScreen;
    inForce.quality = quality;
    inForce.course = course.id;
    return inForce;
}

void Application::ChangeSettings(const Settings& before, const Settings& after)
{
    if (after.musicVolume != before.musicVolume || after.effectsVolume != before.effectsVolume) {
        settings.musicVolume = after.musicVolume;
        settings.effectsVolume = after.effectsVolume;
        if (audio)
            audio->SetVolumes(settings.musicVolume, settings.effectsVolume);
    }
    if (after.fullScreen != before.fullScreen) {
        settings.fullScreen = after.fullScreen;
        if (window.HasWindow() && window.IsFullScreen() != after.fullScreen)
            window.ToggleFullScreen();
    }
    if (after.quality != before.quality)
        settings.quality = quality = after.quality;
    if (after.ghost != before.ghost)
        settings.ghost = after.ghost;
    if (!(after.keys == before.keys)) {
        settings.keys = after.keys;
        platform::SetKeyBindings(settings.keys);
    }
    if (!(after.buttons == before.buttons)) {
        settings.buttons = after.buttons;
        platform::SetButtonBindings(settings.buttons);
    }
    if (after.course != before.course) {
        for (const Course& offered : courses) {
            if (offered.id == after.course) {
                settings.course = after.course;
                ChangeCourse(offered);
                break;
            }
        }
    }
    SaveSettings();
}

void Application::SaveSettings()
{
    if (files.settingsFile)
        files.settingsFile->Write(settings);
}
