#pragma once
// Every program of the scene built in light-slot sizes (LightSlotPrograms), one
// per description, and the work they share between frames: after each frame
// shown their warm-ups end and one size of one of them is linked, so start-up
// ends no later and no frame links more than one. A drawable lit by chunks
// asks For its sizes and draws through LitMeshChunks, which warms them up; the
// frame code talks to this set alone.
#include "lighting/LightSlotPrograms.h"
#include "render/ProgramDescription.h"

#include <memory>
#include <vector>

class LightSlotProgramSet {
public:
    // The sizes of `program`, made on first asking; the same object for the
    // same description, living as long as this set.
    LightSlotPrograms& For(const ProgramDescription& program);

    // After a frame is on the screen: every warm-up ends, and with `mayLink`
    // one size not yet tried is linked.
    void FrameShown(bool mayLink);

    // Links one size not yet tried: one that a draw asked for, of any program,
    // if there is one (a program asked for late, as the ground's at a cheaper
    // shading level, need not wait for every size of the others), else of the
    // first program in use that has one; false when every size of every
    // program in use has been tried. A program no draw has asked for links
    // nothing: `auto` on a software renderer never draws the ground at the
    // full level, and linking its sizes would only cost frames.
    bool BuildNext();

    // Sizes linked so far, over every program.
    int LinkedCount() const;

private:
    std::vector<std::unique_ptr<LightSlotPrograms>> sized;
};
