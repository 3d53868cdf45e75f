#include "files/SafeFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

std::string Failure(const std::string& what, const fs::path& path, int code)
{
    return what + " " + path.string() + ": " + std::strerror(code);
}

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

} // namespace

bool SafeFileWriter::Write(const fs::path& target, std::string_view contents, std::string& error)
{
    const fs::path folder = target.parent_path();
    std::error_code made;
    fs::create_directories(folder, made);
    if (made) {
        error = Failure("cannot make the folder", folder, made.value()) + " for " + target.filename().string();
        return false;
    }
    // Hidden and beside the target, so the rename stays within one file system.
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        error = Failure("cannot write", target, errno);
        return false;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);

    int code = 0;
    if (!WriteAll(fd, contents) || ::fsync(fd) != 0)
        code = errno;
    if (::close(fd) != 0 && code == 0)
        code = errno;
    if (code == 0 && ::rename(temporary.c_str(), target.c_str()) != 0)
        code = errno;
    if (code != 0) {
        ::unlink(temporary.c_str());
        error = Failure("cannot write", target, code);
        return false;
    }
    SyncFolder(folder);
    return true;
}

bool SafeFileWriter::SetAside(const fs::path& target, std::string& error)
{
    fs::path aside = target;
    aside += ".broken";
    if (::rename(target.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
        error = Failure("cannot set aside", target, errno);
        return false;
    }
    return true;
}
