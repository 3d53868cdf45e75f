#pragma once
// A lit program built in sizes: once per number of light slots, for draws that
// bring their own list of the lights that reach them (see lighting.glsl). A
// draw lit by two lamps then pays for two lights, not for every light of the
// scene. Linking a size takes long on a software renderer, so sizes are built
// one at a time between frames (BuildNext), the ones draws asked for first;
// until its size is built a draw uses the program with every light, which
// draws the same picture.
//
// A software renderer also compiles a program's code on the program's first
// draw, for the draw's state and for what is drawn (llvmpipe compiled again for
// some road pieces that a size had not yet been drawn with), and a program
// looks its uniform names up on first use; both allocate and take long. So in
// the frame after a size is linked, every draw first draws it out of sight
// (WarmUp), in that draw's own state, and later frames find every size ready.
#include "lighting/LightSelection.h"
#include "render/ProgramDescription.h"

#include <memory>
#include <string>

class ShaderProgram;

class LightSlotPrograms {
public:
    // The sizes: point slots 0, 1, 2, 4; spot slots 0, 2.
    static constexpr int kPointSizes = 4;
    static constexpr int kSpotSizes = 2;

    // The program every size is made from, without the slot defines.
    explicit LightSlotPrograms(ProgramDescription program);
    ~LightSlotPrograms();
    LightSlotPrograms(const LightSlotPrograms&) = delete;
    LightSlotPrograms& operator=(const LightSlotPrograms&) = delete;

    // The program for `selection` made current, its light slots filled (the
    // directional lights too), or null when no size fits, it is not built yet
    // or it failed to link.
    ShaderProgram* UseFor(LightSelection selection);

    // Builds one size not yet tried, one asked for if there is one; false when
    // every size has been tried (with `askedForOnly`, every size asked for).
    bool BuildNext(bool askedForOnly = false);

    // Each size linked since the last EndWarmUp is made current with every
    // slot filled, prepare(program) sets the draw's own uniforms, and draw()
    // draws with it into an empty scissor box: compiled, looked up, nothing
    // shown. Call it in the GL state the real draws use; the scissor is left
    // as found.
    template <class Prepare, class DrawOnce>
    void WarmUp(Prepare prepare, DrawOnce draw);

    // Ends a frame's warm-up: later WarmUp calls draw nothing until another
    // size is linked.
    void EndWarmUp();

    // Sizes linked so far.
    int LinkedCount() const;
    // Whether any draw has asked for a size (UseFor), built or not.
    bool InUse() const { return inUse; }

    const ProgramDescription& Description() const { return description; }

private:
    void Build(int pointSize, int spotSize);
    ShaderProgram* UseSize(int pointSize, int spotSize, LightSelection selection);
    void BeginOutOfSight();
    void EndOutOfSight() const;

    ProgramDescription description;
    std::unique_ptr<ShaderProgram> programs[kPointSizes][kSpotSizes];
    bool tried[kPointSizes][kSpotSizes] = {};
    bool wanted[kPointSizes][kSpotSizes] = {};
    bool pending[kPointSizes][kSpotSizes] = {}; // for WarmUp until EndWarmUp
    bool anyPending = false;
    bool inUse = false;
    // The caller's scissor, while a warm-up draws.
    bool scissorWasOn = false;
    int scissorBox[4] = {};
};

template <class Prepare, class DrawOnce>
void LightSlotPrograms::WarmUp(Prepare prepare, DrawOnce draw)
{
    if (!anyPending)
        return;
    BeginOutOfSight();
    for (int p = 0; p < kPointSizes; ++p)
        for (int s = 0; s < kSpotSizes; ++s)
            if (pending[p][s]) {
                prepare(*UseSize(p, s, LightSelection{}));
                draw();
            }
    EndOutOfSight();
}

// The program a draw reached by the lights of `selection` uses, made current
// with its lights: a size of `sized` (may be null) when one holds them and is
// linked, otherwise `full` with every light, the same picture.
ShaderProgram& UseLitProgram(LightSlotPrograms* sized, LightSelection selection, ShaderProgram& full);
