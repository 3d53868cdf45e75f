#include "render/LoadAhead.h"

#include "render/ImageFile.h"
#include "render/OpenAssetImportMesh.h"

#include <assimp/Importer.hpp>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

LoadAhead::LoadAhead(const std::vector<File>& files)
{
    for (const File& file : files)
        AddEntry(file.name, file.model);
    worker = std::thread([this] { Work(); });
}

LoadAhead::~LoadAhead()
{
    {
        std::lock_guard<std::mutex> hold(mutex);
        stopping = true;
    }
    worker.join();
    for (Entry& entry : entries)
        if (entry.bitmap)
            FreeImage_Unload(entry.bitmap);
#if defined(__GLIBC__)
    // The worker's images and models were freed on the main thread, back into
    // the malloc arena glibc gave the worker. With the worker gone nothing is
    // allocated there again, and malloc by itself gives back only an arena's
    // free top, so the freed pixels would stay resident all game (measured:
    // see docs/performance.md).
    malloc_trim(0);
#endif
}

void LoadAhead::AddEntry(const std::string& name, bool model)
{
    Entry& entry = entries.emplace_back();
    entry.name = name;
    entry.model = model;
}

void LoadAhead::Work()
{
    for (size_t i = 0;; ++i) {
        std::string name;
        bool model = false;
        {
            std::lock_guard<std::mutex> hold(mutex);
            if (stopping || i >= entries.size())
                return;
            name = entries[i].name;
            model = entries[i].model;
        }
        FIBITMAP* bitmap = nullptr;
        std::unique_ptr<Assimp::Importer> importer;
        std::vector<std::string> textures;
        if (model) {
            importer = std::make_unique<Assimp::Importer>();
            if (const aiScene* scene = OpenAssetImportMesh::Read(*importer, name))
                textures = OpenAssetImportMesh::TextureFiles(scene, name);
            else
                importer.reset();
        } else {
            bitmap = ImageFile::DecodeQuietly(name);
        }
        {
            std::lock_guard<std::mutex> hold(mutex);
            Entry& entry = entries[i];
            entry.bitmap = bitmap;
            entry.importer = std::move(importer);
            entry.done = true;
            // Before the model counts as done, so that its textures are listed
            // by the time the set-up asks for them.
            for (std::string& texture : textures)
                AddEntry(texture, false);
        }
        changed.notify_all();
    }
}

LoadAhead::Entry* LoadAhead::Ready(const std::string& fileName, bool model, std::unique_lock<std::mutex>& lock)
{
    for (Entry& entry : entries) {
        if (entry.taken || entry.model != model || entry.name != fileName)
            continue;
        changed.wait(lock, [&entry] { return entry.done; });
        entry.taken = true;
        return &entry;
    }
    return nullptr;
}

FIBITMAP* LoadAhead::TakeImage(const std::string& fileName)
{
    std::unique_lock<std::mutex> lock(mutex);
    Entry* entry = Ready(fileName, false, lock);
    if (!entry)
        return nullptr;
    FIBITMAP* bitmap = entry->bitmap;
    entry->bitmap = nullptr;
    return bitmap;
}

std::unique_ptr<Assimp::Importer> LoadAhead::TakeModel(const std::string& fileName)
{
    std::unique_lock<std::mutex> lock(mutex);
    Entry* entry = Ready(fileName, true, lock);
    return entry ? std::move(entry->importer) : nullptr;
}
