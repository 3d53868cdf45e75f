#pragma once
// The player's settings file, settings.toml:
//   music_volume = 0..100, effects_volume = 0..100, fullscreen = true|false,
//   quality = "auto"|"full", ghost = true|false, language = "system"|a code
// (written only when the player has put one there), and a table [keys] of the
// actions the player bound, each to one or two keys by the name of their place:
//   [keys]
//   steer_left = ["J", "Left"]
// (written only for the actions bound away from their default; an empty list
// for one left without a key), and a table [buttons] of the game controller
// buttons the player bound, by SDL's names for them:
//   [buttons]
//   lamps = "leftshoulder"
// Whatever cannot be used is reported (file and line) and left at its default;
// so is a key bound to one action that is another's own, which only one of
// them can have.
#include "app/Settings.h"
#include "files/PlayerFile.h"

#include <string>

class SettingsFile {
public:
    SettingsFile(std::filesystem::path path, std::ostream& report) : file(std::move(path), report) {}

    Settings Read();
    // False (reported) when the file was left as it was.
    bool Write(const Settings& settings);

    // The settings in `text`, read as if from `file` (which only names it in reports).
    static Settings FromText(std::string_view text, PlayerFile& file);
    static std::string ToText(const Settings& settings);

private:
    PlayerFile file;
};
