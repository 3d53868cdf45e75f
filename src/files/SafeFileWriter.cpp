/*
 * Replaces, moves and sets aside files by renaming them, so that a target name does not show
 * half-written contents. Write follows links, makes the folder, clears stale temporaries, fills
 * and syncs a new temporary and then renames it, and its promise rests on that order. Moves that
 * must not overwrite go through one helper, which answers EEXIST for a name taken. Failures travel
 * as errno values and become text in the public methods.
 */
#include "files/SafeFileWriter.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Failure(const std::string& what, const fs::path& path, int code)
{
    return what + " " + path.string() + ": " + std::strerror(code);
}

// One write may take fewer bytes than it was offered, so the rest is offered again: 10 bytes with
// 4 taken leaves 6, from the fifth on. A call interrupted by a signal is repeated. On false, errno
// holds the reason.
bool WriteAll(int fd, std::string_view contents)
{
    const char* next = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, next, left);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    return true;
}

void SyncFolder(const fs::path& folder)
{
    // Best effort: the new file is complete and in place whatever this says.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    ::fsync(fd);
    ::close(fd);
}

constexpr std::size_t kTemporarySuffix = 6;
constexpr char kTemporaryLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
// A write takes milliseconds; a temporary file this old was left by a crash.
constexpr auto kStale = std::chrono::minutes(2);

// ".NAME.XXXXXX": hidden, beside the target, so the rename stays within one
// file system. Made with the default mode 0666, so the kernel applies the
// umask as it does to any new file.
int MakeTemporary(const fs::path& target, std::string& name)
{
    // Each thread draws from its own generator, so writers on different threads need no lock.
    static thread_local std::mt19937 draw{std::random_device{}()};
    // Both bounds are inclusive: 62 letters and the closing null make a sizeof of 63, so the last
    // letter is at 61.
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kTemporaryLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string suffix(kTemporarySuffix, 'x');
        for (char& c : suffix)
            c = kTemporaryLetters[letter(draw)];
        name = (target.parent_path() / ("." + target.filename().string() + "." + suffix)).string();
        // O_EXCL refuses a name that exists, so two writers cannot share a temporary. Only that
        // refusal draws another name; other failures go back to the caller in errno.
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

// For the target "a.toml" the stem ".a.toml." has 8 characters, so a match has exactly 14, the
// last 6 all from kTemporaryLetters. This keeps the clean-up off other files in the folder.
bool IsOurTemporary(const std::string& name, const std::string& targetName)
{
    const std::string stem = "." + targetName + ".";
    if (name.size() != stem.size() + kTemporarySuffix || name.compare(0, stem.size(), stem) != 0)
        return false;
    return name.find_first_not_of(kTemporaryLetters, stem.size()) == std::string::npos;
}

// Temporary files of this target that a crash left behind; fresh ones may
// belong to another game writing right now and are left alone.
void RemoveStaleTemporaries(const fs::path& target)
{
    std::error_code error;
    const std::string targetName = target.filename().string();
    const auto now = fs::file_time_type::clock::now();
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (!IsOurTemporary(name, targetName) || !it->is_regular_file(error))
            continue;
        const auto written = fs::last_write_time(it->path(), error);
        if (!error && now - written > kStale)
            fs::remove(it->path(), error);
        error.clear();
    }
}

// rename() that never replaces: 0, or why not (EEXIST when `to` is there).
int MoveWithoutReplacing(const char* from, const char* to)
{
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
        return 0;
    // These two codes lead to the fallback below; any other, EEXIST included, is already the
    // answer.
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: a hard link fails the same way on a name taken.
    if (::link(from, to) != 0)
        return errno;
    ::unlink(from);
    return 0;
}

} // namespace

fs::path SafeFileWriter::Destination(const fs::path& target)
{
    fs::path at = target;
    // A loop of links is not followed for ever; the rename then fails on it.
    for (int links = 0; links < 40; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error)))
            return at;
        const fs::path named = fs::read_symlink(at, error);
        if (error)
            return at;
        // A relative link counts from the folder it lies in: /a/b/f naming ../c/f becomes
        // /a/b/../c/f.
        at = named.is_absolute() ? named : at.parent_path() / named;
    }
    return at;
}

bool SafeFileWriter::MakeFolders(const fs::path& folder, int& code)
{
    if (folder.empty())
        return true;
    struct stat status {};
    if (::stat(folder.c_str(), &status) == 0) {
        code = S_ISDIR(status.st_mode) ? 0 : ENOTDIR;
        return code == 0;
    }
    if (errno != ENOENT) {
        code = errno;
        return false;
    }
    // Folders above are made first. The recursion ends at one that exists, at an empty path, or at
    // a root, which is its own parent.
    if (folder.has_parent_path() && folder.parent_path() != folder && !MakeFolders(folder.parent_path(), code))
        return false;
    // EEXIST means that someone else made it after the stat above, which serves as well.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        code = errno;
        return false;
    }
    code = 0;
    return true;
}

bool SafeFileWriter::Write(const fs::path& requested, std::string_view contents, std::string& error,
                           Existing existing, bool* exists)
{
    if (exists)
        *exists = false;
    // Resolved once and used for every step below: a rename onto the requested path would replace
    // the link itself.
    const fs::path target = Destination(requested);
    const fs::path folder = target.parent_path();
    int made = 0;
    if (!MakeFolders(folder, made)) {
        error = Failure("cannot make the folder", folder, made) + " for " + requested.filename().string();
        return false;
    }
    RemoveStaleTemporaries(target);
    std::string temporary;
    const int fd = MakeTemporary(target, temporary);
    if (fd < 0) {
        error = Failure("cannot write", requested, errno);
        return false;
    }
    // A file the player made private stays private.
    struct stat old {};
    // Set on the open file before any contents go in, and not subject to the umask, so a 0600 file
    // stays 0600. The mask drops the file type bits.
    if (existing == Existing::Replace && ::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        ::fchmod(fd, old.st_mode & 07777);

    int code = 0;
    // The data must be on disk before the rename, or a power cut could leave the target's name on
    // a file without its contents.
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0)
        code = errno;
    // close can still report a failed write; an earlier code is kept, as it is the first cause.
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0) {
        if (existing == Existing::Replace) {
            if (::rename(temporary.c_str(), target.c_str()) != 0)
                code = errno;
        } else if ((code = MoveWithoutReplacing(temporary.c_str(), target.c_str())) != 0) {
            if (code == EEXIST && exists)
                *exists = true;
        }
    }
    if (code != 0) {
        ::unlink(temporary.c_str());
        error = Failure("cannot write", requested, code);
        return false;
    }
    SyncFolder(folder);
    return true;
}

// Takes both paths as they stand: unlike Write and SetAside, it does not look up where a link
// leads.
bool SafeFileWriter::Move(const fs::path& from, const fs::path& to, std::string& error)
{
    int code = 0;
    if (!MakeFolders(to.parent_path(), code)) {
        error = Failure("cannot make the folder", to.parent_path(), code) + " for " + to.filename().string();
        return false;
    }
    if ((code = MoveWithoutReplacing(from.c_str(), to.c_str())) != 0) {
        error = Failure("cannot move", from, code) + " to " + to.string();
        return false;
    }
    // The move changes two folders, so both are synced.
    SyncFolder(to.parent_path());
    SyncFolder(from.parent_path());
    return true;
}

bool SafeFileWriter::SetAside(const fs::path& requested, std::string& error, fs::path* kept)
{
    const fs::path target = Destination(requested);
    int code = EEXIST;
    // Only a taken name leads to another try: ".broken", then ".broken-2", up to ".broken-999".
    for (int n = 1; n < 1000 && code == EEXIST; ++n) {
        fs::path aside = target;
        aside += n == 1 ? std::string(".broken") : ".broken-" + std::to_string(n);
        code = MoveWithoutReplacing(target.c_str(), aside.c_str());
        if (code == 0 && kept)
            *kept = aside;
    }
    // With no target there is nothing to set aside, which counts as success and leaves kept
    // untouched.
    if (code == 0 || code == ENOENT)
        return true;
    error = Failure("cannot set aside", requested, code);
    return false;
}
