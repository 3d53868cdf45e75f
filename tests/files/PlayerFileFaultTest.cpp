// What a player's file gets when saving goes wrong: each fault leaves the old
// file whole (or, where there was none, nothing half-made), gives one line on
// the report naming the file, and the caller goes on. Each case runs in a
// child process, so that a size limit or another user's rights stay there and
// a crash shows as a failed case rather than a lost test run.
#include "files/PlayerFile.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

const std::string kOld = "music_volume = 40\n";
// Larger than the size limit of the full-disk case, so the write fails part way.
const std::string kNew = "music_volume = 70\n# " + std::string(4096, '-') + "\n";

struct Outcome {
    bool exitedNormally = false;
    bool saved = false;
    std::string report;
};

// Runs `save` in a child after `prepare` (also in the child); the child returns
// whether the save succeeded and what it reported.
Outcome InChild(const std::function<void()>& prepare, const std::function<bool(std::ostringstream&)>& save)
{
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        prepare();
        std::ostringstream report;
        const bool saved = save(report);
        const std::string text = report.str();
        ssize_t ignored = write(pipeEnds[1], text.data(), text.size());
        (void)ignored;
        _exit(saved ? 10 : 11);
    }
    close(pipeEnds[1]);
    Outcome outcome;
    char buffer[512];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        outcome.report.append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    outcome.exitedNormally = WIFEXITED(status) && (WEXITSTATUS(status) == 10 || WEXITSTATUS(status) == 11);
    outcome.saved = WIFEXITED(status) && WEXITSTATUS(status) == 10;
    return outcome;
}

// Write permission taken away: by the folder's mode, and for root (whom modes
// do not stop) by becoming an ordinary user as well.
void WithoutWriteRights()
{
    if (geteuid() == 0) {
        if (setgid(65534) != 0 || setuid(65534) != 0)
            _exit(3);
    }
}

void NoChange() {}

void SmallFileSizeLimit()
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{1024, 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
}

int Lines(const std::string& text)
{
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct Fault {
    const char* name;
    // Sets the fault up in the home folder `home`; the file is home/.config/rainlap/settings.toml.
    std::function<void(const fs::path& home)> arrange;
    std::function<void()> inChild;
    bool unreadableOld = false; // the old file is binary: read first, so the save must set it aside
};

} // namespace

TEST(PlayerFileFaultTest, EveryFaultKeepsTheOldFileReportsOneLineAndLetsTheCallerGoOn)
{
    const auto withOld = [](const fs::path& home) { WriteFile(home / ".config/rainlap/settings.toml", kOld); };
    const auto readOnly = [](const fs::path& folder) { fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec); };
    const std::vector<Fault> faults = {
        {"a folder that cannot be made (a file in its place)",
         [](const fs::path& home) { WriteFile(home / ".config", "not a folder"); }, NoChange},
        {"a read-only home", [&](const fs::path& home) { readOnly(home); }, WithoutWriteRights},
        {"a folder that cannot be written",
         [&](const fs::path& home) { withOld(home); readOnly(home / ".config/rainlap"); }, WithoutWriteRights},
        {"a folder where the file should be",
         [](const fs::path& home) { WriteFile(home / ".config/rainlap/settings.toml/keep", kOld); }, NoChange},
        {"a full disk (the size limit reached part way)", withOld, SmallFileSizeLimit},
        {"an unreadable file in a folder that cannot be written",
         [&](const fs::path& home) {
             WriteFile(home / ".config/rainlap/settings.toml", std::string("\0\1\2", 3));
             readOnly(home / ".config/rainlap");
         },
         WithoutWriteRights, true},
    };
    for (const Fault& fault : faults) {
        SCOPED_TRACE(fault.name);
        TempFolder temp;
        const fs::path home = temp.path / "home";
        fs::create_directories(home);
        fault.arrange(home);
        const fs::path target = home / ".config/rainlap/settings.toml";
        const fs::path folder = target.parent_path();
        const bool hadFile = fs::is_regular_file(target);
        const std::string before = hadFile ? ReadFile(target) : "";
        const std::vector<std::string> namesBefore = Names(folder);

        const Outcome outcome = InChild(fault.inChild, [&](std::ostringstream& report) {
            PlayerFile file(target, report);
            if (fault.unreadableOld) {
                file.Read();
                report.str("");
            }
            return file.Save(kNew);
        });

        EXPECT_TRUE(outcome.exitedNormally) << "the caller did not go on";
        EXPECT_FALSE(outcome.saved);
        EXPECT_EQ(Lines(outcome.report), 1) << outcome.report;
        EXPECT_NE(outcome.report.find(target.filename().string()), std::string::npos) << outcome.report;
        if (hadFile) {
            EXPECT_EQ(ReadFile(target), before) << "the old file changed";
        }
        EXPECT_EQ(Names(folder), namesBefore) << "something was left beside the file";
    }
}

TEST(PlayerFileFaultTest, AnUnreadableFileIsSetAsideBeforeTheFirstSave)
{
    TempFolder temp;
    const fs::path target = temp.path / "rainlap/records.toml";
    const std::string binary("\x89PNG\0\0\x1a", 7);
    WriteFile(target, binary);
    std::ostringstream report;
    PlayerFile file(target, report);
    EXPECT_FALSE(file.Read().has_value());
    EXPECT_EQ(Lines(report.str()), 1) << report.str();

    ASSERT_TRUE(file.Save(kNew));
    EXPECT_EQ(ReadFile(target), kNew);
    EXPECT_EQ(ReadFile(temp.path / "rainlap/records.toml.broken"), binary);
    // Set aside once: a second save replaces the new file, not the kept one.
    ASSERT_TRUE(file.Save(kOld));
    EXPECT_EQ(ReadFile(temp.path / "rainlap/records.toml.broken"), binary);
    EXPECT_EQ(Names(target.parent_path()), (std::vector<std::string>{"records.toml", "records.toml.broken"}));
}

TEST(PlayerFileFaultTest, FilesThatCannotBeUsedAreReportedAndNotRead)
{
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const std::vector<Case> cases = {
        {"binary", [](const fs::path& p) { WriteFile(p, std::string("a = 1\0b", 7)); }},
        {"huge", [](const fs::path& p) { WriteFile(p, std::string(PlayerFile::kLargest + 1, '#')); }},
        {"a folder", [](const fs::path& p) { fs::create_directories(p); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const fs::path target = temp.path / "settings.toml";
        c.make(target);
        std::ostringstream report;
        PlayerFile file(target, report);
        EXPECT_FALSE(file.Read().has_value());
        EXPECT_EQ(Lines(report.str()), 1) << report.str();
        EXPECT_EQ(report.str().rfind("rainlap: " + target.string() + ": ", 0), 0u) << report.str();
    }
    // No file at all is no problem.
    TempFolder temp;
    std::ostringstream report;
    EXPECT_FALSE(PlayerFile(temp.path / "none.toml", report).Read().has_value());
    EXPECT_EQ(report.str(), "");
}
