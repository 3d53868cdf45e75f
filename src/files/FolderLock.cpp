/*
 * Takes an exclusive flock on a file in the folder, trying every 10 ms until the deadline, and
 * ties the lock to the descriptor the returned object owns.
 */
#include "files/FolderLock.h"

#include "files/SafeFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

std::optional<FolderLock> FolderLock::Take(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                                           std::string& error)
{
    const std::filesystem::path file = folder / kName;
    int code = 0;
    if (!SafeFileWriter::MakeFolders(folder, code)) {
        error = "cannot make the folder " + folder.string() + ": " + std::strerror(code);
        return std::nullopt;
    }
    // O_CLOEXEC keeps a program started from the game from inheriting the descriptor and with it
    // the lock. O_NOFOLLOW refuses a link in the lock file's place.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = "cannot open " + file.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Polled rather than blocking, so a game that never lets go costs the
    // other a bounded wait, not its frame loop.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return FolderLock(fd);
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error = "cannot lock " + file.string() + ": " + std::strerror(errno);
            break;
        }
        // Checked after a try, so a wait of 0 still makes one attempt.
        if (std::chrono::steady_clock::now() >= deadline) {
            error = file.string() + ": another Rainlap holds it";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ::close(fd);
    return std::nullopt;
}

FolderLock::~FolderLock()
{
    // A moved-from object holds -1 and closes nothing. Closing gives up the lock; the file itself
    // stays for the next taker.
    if (fd >= 0)
        ::close(fd);
}
