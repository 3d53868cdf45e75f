// What a player's file gets when saving goes wrong: each fault leaves the old
// file whole (or, where there was none, nothing half-made), gives one line on
// the report naming the file, and the caller goes on. Each case runs in a
// child process, so that a size limit or another user's rights stay there and
// a crash shows as a failed case rather than a lost test run.
#include "app/SettingsFile.h"
#include "files/BestLapFile.h"
#include "files/PlayerFile.h"
#include "files/RecordsFile.h"
#include "files/SafeFileWriter.h"
#include "gameplay/ReplayFile.h"
#include "support/Laps.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::ReplayBytes;
using testsupport::ScoredLap;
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

int LineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// One of the player's files, saved and read through its own class.
struct Column {
    const char* name;
    const char* folder; // under the home folder
    std::string old;    // a good file as the game wrote it
    // Saves a new value through a file object that first read the file,
    // when asked; `Quietly` leaves what the reading reported out of `report`.
    enum class Read { No, Yes, Quietly };
    std::function<bool(const fs::path&, std::ostringstream& report, Read read)> save;
};

template <class File> void ReadFirst(File& file, std::ostringstream& report, Column::Read read)
{
    if (read == Column::Read::No)
        return;
    file.Read();
    if (read == Column::Read::Quietly)
        report.str("");
}

std::vector<Column> Columns()
{
    Settings settings;
    settings.musicVolume = 70;
    Records records;
    records.FinishLap(20, 1000);
    return {
        {"settings.toml", ".config/rainlap", "music_volume = 40\n",
         [=](const fs::path& p, std::ostringstream& r, Column::Read read) {
             SettingsFile file(p, r);
             ReadFirst(file, r, read);
             return file.Write(settings);
         }},
        {"records.toml", ".local/share/rainlap", "best_score = 5\nlaps_finished = 2\n",
         [=](const fs::path& p, std::ostringstream& r, Column::Read read) {
             RecordsFile file(p, r);
             ReadFirst(file, r, read);
             return file.Write(records);
         }},
        {"best.replay", ".local/share/rainlap", ReplayBytes(ScoredLap(2, 2)),
         [](const fs::path& p, std::ostringstream& r, Column::Read read) {
             BestLapFile file(p, r);
             ReadFirst(file, r, read);
             return file.Write(ScoredLap(40, 40));
         }},
    };
}

struct Fault {
    const char* name;
    // Sets the fault up for `target`, the file under the home folder `home`.
    std::function<void(const fs::path& home, const fs::path& target, const Column&)> arrange;
    std::function<void()> inChild;
    bool unreadableOld = false; // the old file is binary: read first, so the save must set it aside
};

void ReadOnly(const fs::path& folder)
{
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
}

// The size limit reached part way through any of the files.
void TinyFileSizeLimit()
{
    signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace

TEST(PlayerFileFaultTest, EveryFaultKeepsTheOldFileReportsOneLineAndLetsTheCallerGoOn)
{
    const auto withOld = [](const fs::path&, const fs::path& target, const Column& c) { WriteFile(target, c.old); };
    const std::vector<Fault> faults = {
        {"a folder that cannot be made (a file in its place)",
         [](const fs::path&, const fs::path& target, const Column&) {
             WriteFile(target.parent_path().parent_path(), "not a folder");
         },
         NoChange},
        {"a read-only home", [](const fs::path& home, const fs::path&, const Column&) { ReadOnly(home); },
         WithoutWriteRights},
        {"a folder that cannot be written",
         [&](const fs::path& home, const fs::path& target, const Column& c) {
             withOld(home, target, c);
             ReadOnly(target.parent_path());
         },
         WithoutWriteRights},
        {"a folder where the file should be",
         [](const fs::path&, const fs::path& target, const Column& c) { WriteFile(target / "keep", c.old); }, NoChange},
        {"a full disk (the size limit reached part way)", withOld, TinyFileSizeLimit},
        {"an unreadable file in a folder that cannot be written",
         [](const fs::path&, const fs::path& target, const Column&) {
             WriteFile(target, std::string("\0\1\2", 3));
             ReadOnly(target.parent_path());
         },
         WithoutWriteRights, true},
        {"a FIFO in the file's place: never read (it would hang) nor replaced",
         [](const fs::path&, const fs::path& target, const Column&) {
             fs::create_directories(target.parent_path());
             ASSERT_EQ(mkfifo(target.c_str(), 0600), 0);
         },
         NoChange, true},
    };
    for (const Column& column : Columns()) {
        for (const Fault& fault : faults) {
            SCOPED_TRACE(std::string(column.name) + ": " + fault.name);
            TempFolder temp;
            const fs::path home = temp.path / "home";
            fs::create_directories(home);
            const fs::path target = home / column.folder / column.name;
            fault.arrange(home, target, column);
            const fs::path folder = target.parent_path();
            const bool hadFile = fs::is_regular_file(target);
            const std::string before = hadFile ? ReadFile(target) : "";
            const fs::file_type typeBefore = fs::symlink_status(target).type();
            const std::vector<std::string> namesBefore = Names(folder);

            const Outcome outcome = InChild(
                [&] {
                    alarm(20); // a hang is a failed case, not a stuck run
                    fault.inChild();
                },
                [&](std::ostringstream& report) {
                    return column.save(target, report, fault.unreadableOld ? Column::Read::Quietly : Column::Read::No);
                });

            EXPECT_TRUE(outcome.exitedNormally) << "the caller did not go on";
            EXPECT_FALSE(outcome.saved);
            EXPECT_EQ(LineCount(outcome.report), 1) << outcome.report;
            EXPECT_NE(outcome.report.find(target.filename().string()), std::string::npos) << outcome.report;
            if (hadFile) {
                EXPECT_EQ(ReadFile(target), before) << "the old file changed";
            }
            EXPECT_EQ(fs::symlink_status(target).type(), typeBefore);
            EXPECT_EQ(Names(folder), namesBefore) << "something was left beside the file";
        }
    }
}

TEST(PlayerFileFaultTest, ThePlayersArrangementsSurviveASave)
{
    // The usual umask, so that a folder made 0755 or a mode reset to 0644
    // would show; under 077 both would pass unseen.
    struct UsualUmask {
        mode_t before = umask(022);
        ~UsualUmask() { umask(before); }
    } usual;
    for (const Column& column : Columns()) {
        SCOPED_TRACE(column.name);
        TempFolder temp;
        const fs::path home = temp.path / "home";
        const fs::path target = home / column.folder / column.name;
        std::ostringstream report;

        // Missing folders are made private, as the XDG rules ask.
        ASSERT_TRUE(column.save(target, report, Column::Read::Yes)) << report.str();
        for (fs::path folder = target.parent_path(); folder != home; folder = folder.parent_path())
            EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all) << folder;
        const std::string saved = ReadFile(target);

        // A file made private stays so.
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
        ASSERT_TRUE(column.save(target, report, Column::Read::Yes)) << report.str();
        EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

        // Kept in a dotfiles folder behind a link: the link stays, the file it names changes.
        const fs::path kept = home / "dotfiles" / column.name;
        WriteFile(kept, column.old);
        fs::remove(target);
        fs::create_symlink(fs::relative(kept, target.parent_path()), target);
        ASSERT_TRUE(column.save(target, report, Column::Read::Yes)) << report.str();
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(target)));
        EXPECT_EQ(ReadFile(kept), saved);
        EXPECT_EQ(Names(kept.parent_path()), std::vector<std::string>{column.name});

        // Temporary files a crash left are cleaned at the next save; one being
        // written by another game right now is not.
        fs::remove(target);
        const fs::path stale = target.parent_path() / ("." + std::string(column.name) + ".Ab3xYz");
        const fs::path fresh = target.parent_path() / ("." + std::string(column.name) + ".Qw7rTy");
        WriteFile(stale, "half");
        WriteFile(fresh, "half");
        fs::last_write_time(stale, fs::file_time_type::clock::now() - std::chrono::hours(1));
        ASSERT_TRUE(column.save(target, report, Column::Read::Yes)) << report.str();
        EXPECT_FALSE(fs::exists(stale));
        EXPECT_TRUE(fs::exists(fresh));
        EXPECT_EQ(report.str(), "");
    }
}

TEST(PlayerFileFaultTest, EverySetAsideCopyIsKept)
{
    for (const Column& column : Columns()) {
        SCOPED_TRACE(column.name);
        TempFolder temp;
        const fs::path target = temp.path / column.name;
        const std::vector<std::string> bad = {std::string("first\0", 6), std::string("second\0", 7),
                                              std::string("third\0", 6)};
        for (const std::string& contents : bad) {
            WriteFile(target, contents);
            std::ostringstream report;
            ASSERT_TRUE(column.save(target, report, Column::Read::Yes)) << report.str();
            EXPECT_EQ(LineCount(report.str()), 2) << report.str(); // what could not be read, and where it was kept
        }
        EXPECT_EQ(ReadFile(temp.path / (std::string(column.name) + ".broken")), bad[0]);
        EXPECT_EQ(ReadFile(temp.path / (std::string(column.name) + ".broken-2")), bad[1]);
        EXPECT_EQ(ReadFile(temp.path / (std::string(column.name) + ".broken-3")), bad[2]);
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
    EXPECT_EQ(LineCount(report.str()), 1) << report.str();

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
        EXPECT_EQ(LineCount(report.str()), 1) << report.str();
        EXPECT_EQ(report.str().rfind("rainlap: " + target.string() + ": ", 0), 0u) << report.str();
    }
    // No file at all is no problem.
    TempFolder temp;
    std::ostringstream report;
    EXPECT_FALSE(PlayerFile(temp.path / "none.toml", report).Read().has_value());
    EXPECT_EQ(report.str(), "");
}

TEST(PlayerFileFaultTest, AWriteThatMustNotReplaceLeavesAFileTakenMeanwhileAlone)
{
    // Two games' screenshots in the same second: the second finds the name
    // taken only as it publishes, and keeps the first's picture whole.
    TempFolder temp;
    const fs::path target = temp.path / "rainlap-2027-01-15_08-00-00.png";
    WriteFile(target, "the first game's");
    std::string error;
    bool taken = false;
    EXPECT_FALSE(SafeFileWriter::Write(target, "the second game's", error, SafeFileWriter::Existing::Keep, &taken));
    EXPECT_TRUE(taken);
    EXPECT_EQ(ReadFile(target), "the first game's");
    EXPECT_EQ(Names(temp.path), std::vector<std::string>{target.filename().string()});
    const fs::path free = temp.path / "rainlap-2027-01-15_08-00-00-2.png";
    EXPECT_TRUE(SafeFileWriter::Write(free, "the second game's", error, SafeFileWriter::Existing::Keep, &taken));
    EXPECT_FALSE(taken);
    EXPECT_EQ(ReadFile(free), "the second game's");
}
