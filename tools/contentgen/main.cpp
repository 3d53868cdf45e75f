// The content generator: writes every image, model and sound the game reads
// into the resources folder given on the command line, with fixed seeds so
// each build produces the same files. Optional further arguments name the
// writers to run (sky, road, terrain, floaty, raindrop, car, coin, finish,
// streetlight, effect, music); by default all of them run. With --icons it
// writes only the menu icon, into the hicolor theme folder and under the name
// given after it.
#include "Generators.h"

#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

namespace {

struct Writer {
    const char* name;
    bool (*write)(const gen::Root&);
};

const Writer kWriters[] = {
    {"sky", gen::WriteSkyBox},        {"road", gen::WriteRoadTexture},      {"terrain", gen::WriteTerrainTextures},
    {"floaty", gen::WriteFloatyTexture}, {"raindrop", gen::WriteRainDropTexture}, {"car", gen::WriteCar},
    {"coin", gen::WriteCoin},         {"finish", gen::WriteFinishLine},     {"streetlight", gen::WriteStreetLight},
    {"effect", gen::WriteEffectSound}, {"music", gen::WriteMusic},
};

bool Wanted(const char* name, int argc, char** argv)
{
    if (argc <= 2)
        return true;
    for (int i = 2; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "--icons") == 0)
        return gen::WriteIcons(argv[2], argv[3]) ? 0 : 1;
    if (argc < 2) {
        std::fprintf(stderr, "usage: rainlap-contentgen <resources-dir> [writer...]\n"
                             "       rainlap-contentgen --icons <hicolor-dir> <icon-name>\n");
        return 2;
    }
    gen::Root root(argv[1]);
    std::vector<const Writer*> jobs;
    for (const Writer& w : kWriters)
        if (Wanted(w.name, argc, argv))
            jobs.push_back(&w);
    // The music encoder is the slowest writer; it runs beside the others.
    // Every writer makes its own files, so they share nothing.
    bool musicOk = true;
    std::thread music;
    for (auto it = jobs.begin(); it != jobs.end(); ++it)
        if ((*it)->write == gen::WriteMusic) {
            music = std::thread([&root, &musicOk] { musicOk = gen::WriteMusic(root); });
            jobs.erase(it);
            break;
        }
    bool ok = true;
    for (const Writer* w : jobs)
        if (!w->write(root)) {
            std::fprintf(stderr, "contentgen: writing %s failed\n", w->name);
            ok = false;
        }
    if (music.joinable()) {
        music.join();
        if (!musicOk) {
            std::fprintf(stderr, "contentgen: writing music failed\n");
            ok = false;
        }
    }
    return ok ? 0 : 1;
}
