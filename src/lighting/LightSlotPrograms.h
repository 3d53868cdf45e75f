#pragma once
// A lit program built in sizes: once per number of light slots, for draws that
// bring their own list of the lights that reach them (see lighting.glsl). A
// draw lit by two lamps then pays for two lights, not for every light of the
// scene. Linking a size takes long on a software renderer, so sizes are built
// one at a time between frames (BuildNext), the ones draws asked for first;
// until its size is built a draw uses the program with every light, which
// draws the same picture.
#include "lighting/LightSelection.h"

#include <memory>
#include <string>

class ShaderProgram;

class LightSlotPrograms {
public:
    // The sizes: point slots 0, 1, 2, 4; spot slots 0, 2.
    static constexpr int kPointSizes = 4;
    static constexpr int kSpotSizes = 2;

    // The stage files, as the program list names them ("terrainShader.vert").
    LightSlotPrograms(std::string vertexFile, std::string fragmentFile);
    ~LightSlotPrograms();
    LightSlotPrograms(const LightSlotPrograms&) = delete;
    LightSlotPrograms& operator=(const LightSlotPrograms&) = delete;

    // The program for `selection` made current, its light slots filled (the
    // directional lights too), or null when no size fits, it is not built yet
    // or it failed to link.
    ShaderProgram* UseFor(LightSelection selection);

    // Builds one size not yet tried, one asked for if there is one; false when
    // every size has been tried.
    bool BuildNext();

private:
    void Build(int pointSize, int spotSize);

    std::string vertexFile, fragmentFile;
    std::unique_ptr<ShaderProgram> programs[kPointSizes][kSpotSizes];
    bool tried[kPointSizes][kSpotSizes] = {};
    bool wanted[kPointSizes][kSpotSizes] = {};
};
