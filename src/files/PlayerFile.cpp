#include "files/PlayerFile.h"

#include "files/SafeFileWriter.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

PlayerFile::PlayerFile(fs::path path, std::ostream& report) : path(std::move(path)), report(report) {}

void PlayerFile::Report(int line, std::string_view problem)
{
    report << "rainlap: " << path.string();
    if (line > 0)
        report << ':' << line;
    // One line a problem, whatever the reader's own message holds.
    report << ": ";
    for (const char c : problem)
        report << (c == '\n' || c == '\r' ? ' ' : c);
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
    const std::uintmax_t size = fs::file_size(path, error);
    if (!error && size > kLargest) {
        Report(0, "is too large to be this game's (" + std::to_string(size) + " bytes); using the defaults");
        setAsideFirst = true;
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Report(0, std::string("cannot be read (") + std::strerror(errno) + "); using the defaults");
        setAsideFirst = true;
        return std::nullopt;
    }
    std::string text(kLargest + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(in.gcount()));
    if (in.bad() || text.size() > kLargest) {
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
    if (setAsideFirst) {
        if (!SafeFileWriter::SetAside(path, error)) {
            Report(0, error + "; not saved, so it is not overwritten");
            return false;
        }
        setAsideFirst = false;
        report << "rainlap: " << path.string() << ": the unreadable file was kept as " << path.string()
               << ".broken\n";
    }
    if (!SafeFileWriter::Write(path, contents, error)) {
        report << "rainlap: " << error << "; the game goes on without saving it\n";
        report.flush();
        return false;
    }
    return true;
}
