// The player's settings put into force and kept between runs, and the command
// line's choices for this run only, the text's language among them. What is
// kept is what the file held, changed only by the player's own hand (the pause
// menu, F11): the command line's choices, and whatever is in force for another
// reason, are never written.
#include "app/Application.h"

#include "app/AudioPlayer.h"
#include "app/CommandLine.h"
#include "app/Translation.h"
#include "files/LapKeeper.h"

#include <iostream>
#include <utility>

void Application::UsePlayerFiles(const PlayerPaths& where, const CommandLine& line)
{
    paths = where;
    if (!paths.Complete())
        std::cerr << "rainlap: no home folder (HOME is unset or not an absolute path, and the system names none);"
                     " nothing is kept this time"
                  << std::endl;
    if (!paths.configDir.empty()) {
        settingsFile = std::make_unique<SettingsFile>(paths.SettingsFile(), std::cerr);
        settings = settingsFile->Read();
    }
    if (!paths.dataDir.empty()) {
        keeper = std::make_unique<LapKeeper>(paths.dataDir, std::cerr);
        // A replay leaves the best lap alone: it neither shows it nor replaces it.
        LapKeeper::Kept kept = keeper->Read(!line.replay);
        records = kept.records;
        bestLap = std::move(kept.bestLap);
    }
    quality = line.quality.value_or(settings.quality);
    startFullScreen = line.fullScreen.value_or(settings.fullScreen);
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
    SaveSettings();
}

void Application::SaveSettings()
{
    if (settingsFile)
        settingsFile->Write(settings);
}
