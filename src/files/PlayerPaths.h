#pragma once
// Where the player's files live, from the environment as the XDG base directory
// rules have it: settings under $XDG_CONFIG_HOME/rainlap (default ~/.config),
// each course's records and best lap, and the player's own courses, under
// $XDG_DATA_HOME/rainlap (default ~/.local/share), screenshots in the pictures folder named in
// $XDG_CONFIG_HOME/user-dirs.dirs, else under the data folder. Nothing is made
// or checked here: the files do that as they are written. A variable that is
// empty or not an absolute path counts as unset. Without a usable HOME the
// home folder is the one the password database gives; with no absolute home
// at all, a folder that would be under it is left empty: nothing is kept
// there, rather than in whatever folder the game was started from.
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>

class PlayerPaths {
public:
    // Looks a variable up; null when unset. Tests hand in their own.
    using Lookup = std::function<const char*(const char*)>;
    // The user's home folder from the password database; empty when unknown.
    using AccountHome = std::function<std::string()>;

    static PlayerPaths FromEnvironment(const Lookup& lookup, const AccountHome& accountHome);
    static PlayerPaths FromEnvironment();
    static std::string HomeFromPasswordDatabase();

    // Both folders are known; otherwise what would go in the missing one is not kept.
    bool Complete() const { return !configDir.empty() && !dataDir.empty(); }

    std::filesystem::path SettingsFile() const { return configDir / "settings.toml"; }
    // Each course's records and best lap have a folder of their own, named by
    // the course's id; the player's own course files lie in another.
    std::filesystem::path CourseLapsDir(const std::string& courseId) const { return dataDir / "laps" / courseId; }
    std::filesystem::path CoursesDir() const { return dataDir / "courses"; }
    // The player's game controller mappings, in SDL's gamecontrollerdb.txt form.
    std::filesystem::path GamepadMappingFile() const { return dataDir / "gamecontrollerdb.txt"; }
    // A free name in the pictures folder for a screenshot taken at `when`
    // (local time): rainlap-YYYY-MM-DD_HH-MM-SS.png, with -2, -3... after a
    // second one within the same second.
    std::filesystem::path ScreenshotFile(std::time_t when) const;

    std::filesystem::path configDir;   // .../rainlap
    std::filesystem::path dataDir;     // .../rainlap
    std::filesystem::path picturesDir; // where screenshots go
};
