// Writes the replay fuzzer's seed files into the folder named by its argument:
// laps made by the game's own encoder, from none to a few hundred frames, with
// every key, the sticks, the mouse and long frames in use.
#include "gameplay/ReplayFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

LapRecording Lap(int frames)
{
    LapRecording lap;
    lap.start.rainSeed = 0x9E3779B9u * static_cast<std::uint32_t>(frames + 1);
    lap.start.isDay = frames % 2 == 0;
    lap.start.lampsOn = frames % 3 != 0;
    lap.start.viewIndex = frames % 5;
    lap.start.eye = {-30.0f, 2.0f, -200.0f};
    lap.start.viewPoint = {-29.0f, 2.0f, -200.0f};
    lap.start.up = {0.0f, 1.0f, 0.0f};
    lap.start.glide = {-30.0f, 0.0f, -200.0f};
    platform::KeyBits held = 0;
    for (int i = 0; i < frames; ++i) {
        LapRecording::Frame f;
        f.frameMs = i % 17 == 0 ? 250.0f + static_cast<float>(i) : 16.6667f;
        const platform::KeyBits now = platform::KeyBit(static_cast<platform::Key>(i / 7 % 12));
        f.pressed = now & ~held;
        f.held = held = now;
        f.move = {static_cast<float>(i % 21 - 10) / 10.0f, 0.0f};
        f.look = {0.0f, static_cast<float>(i % 11 - 5) / 5.0f};
        f.cursor = {400 + i % 9 - 4, 300 - i % 5};
        lap.frames.push_back(f);
    }
    return lap;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    for (int frames : {0, 1, 3, 40, 300}) {
        const std::vector<std::uint8_t> bytes = ReplayFile::Encode(Lap(frames));
        std::ofstream out(folder / ("lap_" + std::to_string(frames)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "%s: cannot write the seeds\n", folder.c_str());
            return 1;
        }
    }
    return 0;
}
