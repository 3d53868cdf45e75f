#pragma once
// One of the player's files (settings, records): read whole, written safely,
// and problems reported as one line each on the given stream, naming the file
// (and the line, where there is one). Nothing here stops the game.
//
// A file that exists but could not be used (too large, not text, not readable,
// not valid) is set aside as NAME.broken (or NAME.broken-2...) before the first
// save, so what the player had is never overwritten unseen. Anything but a
// regular file (or a link to one) in its place is neither read nor replaced.
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

class PlayerFile {
public:
    // Larger files are not read: nothing the game writes comes near it.
    static constexpr std::uintmax_t kLargest = 64 * 1024;

    PlayerFile(std::filesystem::path path, std::ostream& report);

    // The contents; nothing, quietly, when there is no file, and nothing with a
    // report when there is one that could not be read.
    std::optional<std::string> Read();
    // What was read could not be used at all.
    void MarkUnusable() { setAsideFirst = true; }
    bool Unusable() const { return setAsideFirst; }
    // Something else than a regular file has the name: it is never replaced.
    void MarkNotAFile() { notAFile = true; }
    // Writes the contents safely; on failure reports it and keeps the old file.
    bool Save(std::string_view contents);
    // "FILE:LINE: problem", or "FILE: problem" for line 0.
    void Report(int line, std::string_view problem);

    const std::filesystem::path& Path() const { return path; }

private:
    std::filesystem::path path;
    std::ostream& report;
    bool setAsideFirst = false;
    // Something else than a regular file has the name (a FIFO, a device).
    bool notAFile = false;
};
