#pragma once
// An advisory lock on a lock file in one of the player's folders, so that two
// games running at once take turns at the files there: each reads what is
// kept now and writes its change over that, never over what it read at start.
// Held from Take until the object goes; the kernel lets it go if the game dies.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

class FolderLock {
public:
    static constexpr const char* kName = "rainlap.lock";

    // Waits up to `wait` for the lock on FOLDER/rainlap.lock (the folder made
    // when missing). Nothing, with `error` saying why, when it was not had.
    static std::optional<FolderLock> Take(const std::filesystem::path& folder, std::chrono::milliseconds wait,
                                          std::string& error);

    FolderLock(FolderLock&& other) noexcept : fd(other.fd) { other.fd = -1; }
    FolderLock& operator=(FolderLock&&) = delete;
    FolderLock(const FolderLock&) = delete;
    ~FolderLock();

private:
    explicit FolderLock(int held) : fd(held) {}
    int fd = -1;
};
