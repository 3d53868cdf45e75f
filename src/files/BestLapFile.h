#pragma once
// The replay of the player's best lap, best.replay: read once at start and
// replaced whenever a lap sets a new best, written as safely as the records.
// Problems are one line each on the given stream, naming the file; the game
// goes on without the lap. A file that exists but could not be read is set
// aside as best.replay.broken before a new best takes its place.
#include "files/PlayerFile.h"
#include "gameplay/LapRecording.h"

#include <optional>

class BestLapFile {
public:
    BestLapFile(std::filesystem::path path, std::ostream& report) : file(std::move(path), report) {}

    // The lap kept; nothing, quietly, when there is none, and nothing with a
    // report when there is a file that could not be used.
    std::optional<LapRecording> Read();
    // False (reported) when the file was left as it was.
    bool Write(const LapRecording& lap);

private:
    PlayerFile file;
};
