// The player's settings put into force and kept between runs, and the command
// line's choices for this run only.
#include "app/Application.h"

#include "app/AudioPlayer.h"
#include "app/CommandLine.h"
#include "files/BestLapFile.h"

#include <iostream>
#include <utility>

void Application::UsePlayerFiles(const PlayerPaths& where, const CommandLine& line)
{
    paths = where;
    settingsFile = std::make_unique<SettingsFile>(paths.SettingsFile(), std::cerr);
    recordsFile = std::make_unique<RecordsFile>(paths.RecordsFile(), std::cerr);
    settings = settingsFile->Read();
    records = recordsFile->Read();
    // A replay leaves the best lap alone: it neither shows it nor replaces it.
    if (!line.replay) {
        bestLapFile = std::make_unique<BestLapFile>(paths.BestReplayFile(), std::cerr);
        if (std::optional<LapRecording> lap = bestLapFile->Read())
            bestLap = std::make_shared<const LapRecording>(std::move(*lap));
    }
    applied = settings;
    quality = line.quality.value_or(settings.quality);
    startFullScreen = line.fullScreen.value_or(settings.fullScreen);
}

void Application::ApplySettings()
{
    if (audio)
        audio->SetVolumes(settings.musicVolume, settings.effectsVolume);
    if (settings.fullScreen != applied.fullScreen && window.HasWindow() &&
        window.IsFullScreen() != settings.fullScreen)
        window.ToggleFullScreen();
    if (settings.quality != applied.quality)
        quality = settings.quality;
    applied = settings;
}

void Application::ShowSettingsInForce()
{
    if (window.HasWindow())
        settings.fullScreen = window.IsFullScreen();
    settings.quality = quality;
    applied = settings;
}

void Application::SaveSettings()
{
    if (settingsFile)
        settingsFile->Write(settings);
}
