/*
 * Turns environment variables into the folders the game keeps its files in, and picks names for
 * screenshots. The home folder is settled first, since the config and data folders fall back on
 * it; the pictures folder comes last, because it is read from a file in the config folder and
 * falls back on the data folder. An empty path stands for an unknown folder at each of these
 * steps.
 */
#include "files/PlayerPaths.h"

#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path AbsoluteOrEmpty(const char* value)
{
    if (!value || !*value)
        return {};
    fs::path path(value);
    return path.is_absolute() ? path : fs::path();
}

fs::path BaseDir(const PlayerPaths::Lookup& lookup, const char* variable, const fs::path& home, const char* fallback)
{
    // A usable variable wins even when the home folder is unknown; only the fallback needs a home.
    fs::path dir = AbsoluteOrEmpty(lookup(variable));
    if (!dir.empty())
        return dir;
    return home.empty() ? fs::path() : home / fallback;
}

// The XDG_PICTURES_DIR line of user-dirs.dirs, which xdg-user-dirs writes as
// XDG_PICTURES_DIR="$HOME/Pictures" or with an absolute path; empty when the
// file or the line is missing or says anything else. The file is that tool's
// own shell fragment, not a format any library reads for us.
fs::path PicturesFromUserDirs(const fs::path& configHome, const fs::path& home)
{
    std::ifstream in(configHome / "user-dirs.dirs");
    std::string line;
    constexpr std::string_view key = "XDG_PICTURES_DIR=\"";
    while (std::getline(in, line)) {
        // The key ends with the opening quote, so an unquoted value or a commented-out line is
        // passed over. The first line that matches settles the answer.
        if (line.rfind(key, 0) != 0)
            continue;
        const size_t end = line.find('"', key.size());
        if (end == std::string::npos)
            return {};
        std::string value = line.substr(key.size(), end - key.size());
        // "$HOME/" becomes "$HOME" here, so that it compares equal to the home folder in
        // FromEnvironment; a lone "/" stays.
        while (value.size() > 1 && value.back() == '/')
            value.pop_back();
        constexpr std::string_view homeVariable = "$HOME";
        if (value.rfind(homeVariable, 0) == 0) {
            // "$HOME/Pictures" leaves "/Pictures", whose slash must go because joining an absolute
            // path would replace home. "$HOMEWORK" leaves "WORK" and is refused, being another
            // variable.
            std::string rest = value.substr(homeVariable.size());
            if (!rest.empty() && rest[0] != '/')
                return {};
            return rest.empty() ? home : home / rest.substr(1);
        }
        return AbsoluteOrEmpty(value.c_str());
    }
    return {};
}

} // namespace

PlayerPaths PlayerPaths::FromEnvironment(const Lookup& lookup, const AccountHome& accountHome)
{
    fs::path home = AbsoluteOrEmpty(lookup("HOME"));
    if (home.empty())
        home = AbsoluteOrEmpty(accountHome().c_str());
    const fs::path configHome = BaseDir(lookup, "XDG_CONFIG_HOME", home, ".config");
    const fs::path dataHome = BaseDir(lookup, "XDG_DATA_HOME", home, ".local/share");
    PlayerPaths paths;
    if (!configHome.empty())
        paths.configDir = configHome / "rainlap";
    if (!dataHome.empty())
        paths.dataDir = dataHome / "rainlap";
    if (!configHome.empty())
        paths.picturesDir = PicturesFromUserDirs(configHome, home);
    // A pictures folder that is the home folder itself is how xdg-user-dirs
    // says there is none.
    if ((paths.picturesDir.empty() || paths.picturesDir == home) && !paths.dataDir.empty())
        paths.picturesDir = paths.dataDir / "screenshots";
    return paths;
}

PlayerPaths PlayerPaths::FromEnvironment()
{
    return FromEnvironment([](const char* name) { return static_cast<const char*>(std::getenv(name)); },
                           HomeFromPasswordDatabase);
}

std::string PlayerPaths::HomeFromPasswordDatabase()
{
    const long suggested = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // sysconf gives -1 when the system names no size, hence one of our own.
    std::vector<char> buffer(suggested > 0 ? static_cast<std::size_t>(suggested) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    // A user without an entry gives 0 with found left null, so both are tested. pw_dir points into
    // buffer, and the returned string copies it before the buffer goes.
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 || !found || !found->pw_dir)
        return {};
    return found->pw_dir;
}

fs::path PlayerPaths::ScreenshotFile(std::time_t when) const
{
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    const std::string stem = std::string("rainlap-") + stamp;
    fs::path candidate = picturesDir / (stem + ".png");
    std::error_code error;
    // symlink_status does not follow links, so a link that points nowhere still counts as a name
    // taken.
    for (int n = 2; fs::exists(fs::symlink_status(candidate, error)); ++n)
        candidate = picturesDir / (stem + "-" + std::to_string(n) + ".png");
    return candidate;
}
