#pragma once
// Image and model files the scene set-up is about to read, decoded on a worker
// thread while the window and the GL context are made (loading Mesa's driver
// keeps the main thread busy for a good part of start-up). The set-up still
// opens every file itself, in its own order: the readers it hands this to (as
// PreparedFiles) ask here first and take the ready result. Only a file that
// decoded without a word is kept; anything FreeImage warned about, or that
// failed, is read again on the main thread, so every message and box comes
// where and as it always did.
// Asked from the thread that made it; its worker is joined when it goes.
#include "render/PreparedFiles.h"

#include <FreeImage.h>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Assimp {
class Importer;
}

class LoadAhead : public PreparedFiles {
public:
    struct File {
        std::string name; // as the game writes it, with backslashes
        bool model = false;
    };
    // In the order the set-up reads them; a model's textures follow it once it is read.
    explicit LoadAhead(const std::vector<File>& files);
    ~LoadAhead() override;
    LoadAhead(const LoadAhead&) = delete;
    LoadAhead& operator=(const LoadAhead&) = delete;

    // Each waits when the file is listed but not read yet.
    FIBITMAP* TakeImage(const std::string& fileName) override;
    std::unique_ptr<Assimp::Importer> TakeModel(const std::string& fileName) override;

private:
    struct Entry {
        std::string name;
        bool model = false;
        bool done = false;
        bool taken = false;
        FIBITMAP* bitmap = nullptr;
        std::unique_ptr<Assimp::Importer> importer;
    };

    void AddEntry(const std::string& name, bool model);
    Entry* Ready(const std::string& fileName, bool model, std::unique_lock<std::mutex>& lock);
    void Work();

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Entry> entries;
    bool stopping = false;
    std::thread worker;
};
