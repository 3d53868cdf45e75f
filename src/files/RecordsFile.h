#pragma once
// The player's records file, records.toml:
//   best_score = 0..61 (the coins on the course), laps_finished = 0 or more,
//   best_made_at = an offset date-time
// Whatever cannot be used is reported (file and line) and left at its default.
#include "files/PlayerFile.h"
#include "files/Records.h"

#include <string>

class RecordsFile {
public:
    static constexpr int kMostCoins = 61;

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
