#include "files/PlayerFile.h"

#include "files/SafeFileWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

PlayerFile::PlayerFile(fs::path path, std::ostream& report) : path(std::move(path)), report(report) {}

void PlayerFile::Report(int line, std::string_view problem)
{
    report << "rainlap: " << path.string();
    if (line > 0)
        report << ':' << line;
    // One line a problem, whatever the reader's own message holds.
    report << ": ";
    // One line a problem, and nothing a file holds (a quoted TOML key can carry
    // a terminal's escape) reaches the terminal as a control character.
    for (const char c : problem) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n' || c == '\r') {
            report << ' ';
        } else if (byte < 0x20 || byte == 0x7f) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            report << escaped;
        } else {
            report << c;
        }
    }
    report << '\n';
    report.flush();
}

std::optional<std::string> PlayerFile::Read()
{
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (status.type() == fs::file_type::not_found)
        return std::nullopt;
    if (error) {
        Report(0, "cannot be read (" + error.message() + "); using the defaults");
        return std::nullopt;
    }
    if (status.type() == fs::file_type::directory) {
        // Not the player's file: neither read nor moved, and saving will say so.
        Report(0, "is a folder, not a file; using the defaults");
        return std::nullopt;
    }
    // Non-blocking, so that a FIFO in the file's place cannot hold start-up;
    // the type is checked on what was opened, not on the name.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        Report(0, std::string("cannot be read (") + std::strerror(errno) + "); using the defaults");
        setAsideFirst = true;
        return std::nullopt;
    }
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        // Neither read, moved nor replaced: whatever it is, it is not ours.
        notAFile = true;
        Report(0, "is not a regular file; using the defaults");
        return std::nullopt;
    }
    if (static_cast<std::uintmax_t>(opened.st_size) > kLargest) {
        ::close(fd);
        Report(0, "is too large to be this game's (" + std::to_string(opened.st_size) + " bytes); using the defaults");
        setAsideFirst = true;
        return std::nullopt;
    }
    std::string text(kLargest + 1, '\0');
    std::size_t got = 0;
    bool failed = false;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failed = true;
        if (n <= 0)
            break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    text.resize(got);
    if (failed || text.size() > kLargest) {
        Report(0, "cannot be read whole; using the defaults");
        setAsideFirst = true;
        return std::nullopt;
    }
    if (text.find('\0') != std::string::npos) {
        Report(0, "is not a text file; using the defaults");
        setAsideFirst = true;
        return std::nullopt;
    }
    return text;
}

bool PlayerFile::Save(std::string_view contents)
{
    std::string error;
    if (notAFile) {
        Report(0, "is not a regular file; not saved");
        return false;
    }
    if (setAsideFirst) {
        fs::path kept;
        if (!SafeFileWriter::SetAside(path, error, &kept)) {
            Report(0, error + "; not saved, so it is not overwritten");
            return false;
        }
        setAsideFirst = false;
        if (!kept.empty())
            Report(0, "the unreadable file was kept as " + kept.string());
    }
    if (!SafeFileWriter::Write(path, contents, error)) {
        report << "rainlap: " << error << "; the game goes on without saving it\n";
        report.flush();
        return false;
    }
    return true;
}
