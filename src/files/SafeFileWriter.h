#pragma once
// Writes a whole file so that a crash, a full disk or a size limit part way
// never leaves it half written: the bytes go to a temporary file beside the
// target, are flushed and synced, and only then renamed over it (and the
// folder synced, so the rename itself survives a power cut). Until the rename
// the old file is untouched; on any failure the temporary file is removed.
//
// The player's arrangements are kept: a target that is a symbolic link is
// written where the link points, a replaced file keeps its mode, and missing
// folders are made private (0700), as the XDG rules ask. The process umask is
// only ever read by the kernel, never changed, since other threads may be
// creating files at the same moment.
#include <filesystem>
#include <string>
#include <string_view>

class SafeFileWriter {
public:
    enum class Existing {
        Replace,
        // The target must not exist: the write fails with `exists` set and
        // leaves the file there alone (two games taking a screenshot in the
        // same second each get their own).
        Keep,
    };

    // Makes the target's folder when it is missing. False, with `error` naming
    // the file or folder and why, when the target was left as it was.
    static bool Write(const std::filesystem::path& target, std::string_view contents, std::string& error,
                      Existing existing = Existing::Replace, bool* exists = nullptr);
    // Renames the target to the same name with ".broken" added, or ".broken-2",
    // "-3"... when that is taken: a file nobody could read is kept for the
    // player, and never replaces one kept before. `kept` is the name it got.
    static bool SetAside(const std::filesystem::path& target, std::string& error,
                         std::filesystem::path* kept = nullptr);

    // Renames `from` to `to`, making the folder of `to` when it is missing,
    // but never over a file already there. False, with `error` saying why,
    // when `from` stayed where it was.
    static bool Move(const std::filesystem::path& from, const std::filesystem::path& to, std::string& error);

    // Where a write to `target` lands: the file a symbolic link (or a chain of
    // them) names, else the target itself.
    static std::filesystem::path Destination(const std::filesystem::path& target);
    // Makes `folder` and any missing folder above it, each 0700.
    static bool MakeFolders(const std::filesystem::path& folder, int& code);
};
