#pragma once
// Writes a whole file so that a crash, a full disk or a size limit part way
// never leaves it half written: the bytes go to a temporary file beside the
// target, are flushed and synced, and only then renamed over it (and the
// folder synced, so the rename itself survives a power cut). Until the rename
// the old file is untouched; on any failure the temporary file is removed.
#include <filesystem>
#include <string>
#include <string_view>

class SafeFileWriter {
public:
    // Makes the target's folder when it is missing. False, with `error` naming
    // the file or folder and why, when the target was left as it was.
    static bool Write(const std::filesystem::path& target, std::string_view contents, std::string& error);
    // Renames the target to the same name with ".broken" added (replacing an
    // older one), so that a file nobody could read is kept for the player.
    static bool SetAside(const std::filesystem::path& target, std::string& error);
};
