// Where the player's files go for each way the environment may be set.
#include "files/PlayerPaths.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <map>

namespace fs = std::filesystem;

namespace {

// Feeds made-up environments to PlayerPaths::FromEnvironment and checks the config, data and
// pictures folders that come out, then the file names given to screenshots. The lookup built here
// answers null for a name absent from the map and an empty string for one set to nothing, so unset
// and empty stay two separate inputs. The pointers it returns lead into the caller's map, which
// must therefore outlive the call. The first two tests run through tables by way of this helper,
// while the last fills in a PlayerPaths by hand.
PlayerPaths From(const std::map<std::string, std::string>& environment, const std::string& accountHome = "")
{
    return PlayerPaths::FromEnvironment(
        [&](const char* name) -> const char* {
            const auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        },
        [&] { return accountHome; });
}

} // namespace

TEST(PlayerPathsTest, FoldersFollowTheBaseDirectoryRules)
{
    struct Case {
        const char* name;
        std::map<std::string, std::string> environment;
        fs::path config, data;
        // Rows that leave this out have no account home to fall back on.
        std::string accountHome = ""; // the password database's
    };
    const Case cases[] = {
        // Never relative to wherever the game was started from.
        {"HOME unset: the account's home", {}, "/home/acct/.config/rainlap", "/home/acct/.local/share/rainlap",
         "/home/acct"},
        {"HOME empty or relative: the account's home", {{"HOME", "rel"}}, "/home/acct/.config/rainlap",
         "/home/acct/.local/share/rainlap", "/home/acct"},
        {"no absolute home at all: nothing under it", {{"HOME", ""}}, "", "", "relative/too"},
        {"no home, but XDG folders set", {{"XDG_CONFIG_HOME", "/c"}}, "/c/rainlap", ""},
        {"defaults under home", {{"HOME", "/home/p"}}, "/home/p/.config/rainlap", "/home/p/.local/share/rainlap"},
        {"both set", {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", "/c"}, {"XDG_DATA_HOME", "/d"}}, "/c/rainlap",
         "/d/rainlap"},
        {"empty and relative values count as unset",
         {{"HOME", "/home/p"}, {"XDG_CONFIG_HOME", ""}, {"XDG_DATA_HOME", "share"}}, "/home/p/.config/rainlap",
         "/home/p/.local/share/rainlap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PlayerPaths paths = From(c.environment, c.accountHome);
        EXPECT_EQ(paths.configDir, c.config);
        EXPECT_EQ(paths.dataDir, c.data);
        // Both folders are needed: the row with just XDG_CONFIG_HOME has /c/rainlap for config but
        // no data folder, so it is not complete.
        EXPECT_EQ(paths.Complete(), !c.config.empty() && !c.data.empty());
        if (c.data.empty()) {
            EXPECT_EQ(paths.picturesDir, fs::path()) << "screenshots in a relative folder";
        }
    }
}

TEST(PlayerPathsTest, ScreenshotsGoToThePicturesFolderElseUnderTheDataFolder)
{
    struct Case {
        const char* name;
        const char* userDirs; // null: no user-dirs.dirs
        // Joined to the home with operator/, which drops the left side when the right one is
        // absolute: /srv/shots stays /srv/shots.
        std::string pictures; // below the temporary home
    };
    const Case cases[] = {
        {"the pictures folder under home", "# made by xdg-user-dirs\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "Bilder"},
        {"an absolute pictures folder", "XDG_PICTURES_DIR=\"/srv/shots\"\n", "/srv/shots"},
        {"no user directories", nullptr, "data/rainlap/screenshots"},
        {"pictures disabled (home itself)", "XDG_PICTURES_DIR=\"$HOME/\"\n", "data/rainlap/screenshots"},
        {"a line without its closing quote", "XDG_PICTURES_DIR=\"$HOME/Pics\n", "data/rainlap/screenshots"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so that a user-dirs.dirs written for an earlier row is not
        // found by a later one.
        testsupport::TempFolder home;
        if (c.userDirs)
            testsupport::WriteFile(home.path / "config/user-dirs.dirs", c.userDirs);
        const PlayerPaths paths = From({{"HOME", home.path.string()},
                                        {"XDG_CONFIG_HOME", (home.path / "config").string()},
                                        {"XDG_DATA_HOME", (home.path / "data").string()}});
        // Both sides are normalised so that a different spelling of the same path, such as a
        // doubled separator, does not fail the comparison.
        EXPECT_EQ(paths.picturesDir.lexically_normal(), (home.path / c.pictures).lexically_normal());
    }
}

TEST(PlayerPathsTest, ScreenshotNamesCarryTheTimeAndNeverReplaceAnother)
{
    testsupport::TempFolder temp;
    PlayerPaths paths;
    paths.picturesDir = temp.path;
    // A moment in January 2027, far enough from a century's end that the year starts with 20 in
    // any time zone.
    const std::time_t when = 1'800'000'000;
    const fs::path first = paths.ScreenshotFile(when);
    EXPECT_EQ(first.parent_path(), temp.path);
    EXPECT_TRUE(first.filename().string().rfind("rainlap-20", 0) == 0) << first;
    EXPECT_EQ(first.extension(), ".png");
    // The name is taken once the file exists; asking again for the same second must then give the
    // same stem with -2 added.
    testsupport::WriteFile(first, "taken");
    const fs::path second = paths.ScreenshotFile(when);
    EXPECT_EQ(second.stem().string(), first.stem().string() + "-2");
}
