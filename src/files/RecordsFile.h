#pragma once
// The player's records file, records.toml:
//   best_score = 0 to the most coins a course may hold, laps_finished = 0 or more,
//   best_made_at = an offset date-time
// Whatever cannot be used is reported (file and line) and left at its default.
#include "files/PlayerFile.h"
#include "files/Records.h"
#include "track/Course.h"

#include <string>

class RecordsFile {
public:
    // The most coins any course holds: a best beyond it is no lap's.
    static constexpr int kMostCoins = static_cast<int>(Course::kMostCoins);

    RecordsFile(std::filesystem::path path, std::ostream& report) : file(std::move(path), report) {}

    Records Read();
    // False (reported) when the file was left as it was.
    bool Write(const Records& records);
    // What was read could not be used at all, and is set aside before the next write.
    bool Unusable() const { return file.Unusable(); }

    static Records FromText(std::string_view text, PlayerFile& file);
    static std::string ToText(const Records& records);

private:
    PlayerFile file;
};
