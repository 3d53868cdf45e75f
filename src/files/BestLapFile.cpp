/*
 * Reads and writes the best lap through ReplayFile's format, while the PlayerFile member carries
 * what Read learned about the file on to a later Save.
 */
#include "files/BestLapFile.h"

#include "gameplay/ReplayFile.h"

#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

std::optional<LapRecording> BestLapFile::Read()
{
    std::error_code error;
    // The link itself is looked at, not its target, so a dangling link does not pass quietly for a
    // missing file.
    if (fs::symlink_status(file.Path(), error).type() == fs::file_type::not_found)
        return std::nullopt;
    const fs::file_type type = fs::status(file.Path(), error).type();
    if (type != fs::file_type::regular && type != fs::file_type::directory && type != fs::file_type::not_found) {
        // Whatever it is (a FIFO would hold the reader), it is not ours to read or replace.
        file.MarkNotAFile();
        file.Report(0, "is not a regular file; the game goes on without the best lap");
        return std::nullopt;
    }
    std::string problem;
    std::optional<LapRecording> lap = ReplayFile::Read(file.Path(), problem);
    if (!lap) {
        // The reader's line names the file already.
        const std::string named = file.Path().string() + ": ";
        // Report puts the name in front again, so it is cut here to appear once.
        if (problem.rfind(named, 0) == 0)
            problem.erase(0, named.size());
        file.Report(0, problem + "; the game goes on without the best lap");
        // A folder is not marked, so it is not set aside at the next save.
        if (!fs::is_directory(file.Path(), error))
            file.MarkUnusable();
    }
    return lap;
}

bool BestLapFile::Write(const LapRecording& lap)
{
    const std::string problem = lap.Problem();
    if (!problem.empty()) {
        file.Report(0, "the lap is not kept: " + problem);
        return false;
    }
    const std::vector<std::uint8_t> bytes = ReplayFile::Encode(lap);
    // The view carries its length, so zero bytes in the replay do not end it early.
    return file.Save(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
