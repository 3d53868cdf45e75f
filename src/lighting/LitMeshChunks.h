#pragma once
// A lit mesh drawn in chunks: its index list cut into chunks of a fixed number
// of consecutive triangles, each with the box its vertices span. A frame draws
// only the chunks that may show, and each run of neighbouring chunks that the
// same lights reach is one draw with a program sized for just those lights
// (LightSlotPrograms), or, when more lights reach it than any size holds, the
// full program with every light. A light that reaches none of a chunk's box
// gives nothing there, so the picture is the one of drawing the whole mesh lit
// by every light.
//
// The mesh's positions must be where the lighting sees them (world space);
// the matrix that places them on the screen may add a shift of its own.
#include "lighting/LightRegistry.h"
#include "lighting/LightSlotPrograms.h"
#include "render/Frustum.h"
#include "render/Mesh.h"
#include "render/ShaderProgram.h"

#include <glm/vec3.hpp>

#include <vector>

class LitMeshChunks {
public:
    LitMeshChunks(const Mesh& mesh, int trianglesPerChunk);

    // Draws the chunks of `mesh` (the one given at construction) that may show
    // through `clipFromMesh`. For each run: the program is made current with
    // its lights, then prepare(program) sets the draw's own uniforms. Sizes of
    // `sized` still warming up are first drawn out of sight with the first chunk.
    template <class Prepare>
    void Draw(Mesh& mesh, const glm::mat4& clipFromMesh, LightSlotPrograms& sized, ShaderProgram& full,
              Prepare prepare) const;

    struct Box {
        glm::vec3 low, high;
    };
    std::vector<Box> boxes;
    int indicesPerChunk = 0;
    int indexCount = 0;
};

template <class Prepare>
void LitMeshChunks::Draw(Mesh& mesh, const glm::mat4& clipFromMesh, LightSlotPrograms& sized, ShaderProgram& full,
                         Prepare prepare) const
{
    if (indexCount > 0)
        sized.WarmUp(prepare, [&] { mesh.DrawRange(0, indicesPerChunk < indexCount ? indicesPerChunk : indexCount); });
    const Frustum view(clipFromMesh);
    const int total = static_cast<int>(boxes.size());
    int runStart = -1;
    LightSelection runLights;
    auto drawRun = [&](int end) {
        if (runStart < 0)
            return;
        prepare(UseLitProgram(&sized, runLights, full));
        const int first = runStart * indicesPerChunk;
        const int last = end * indicesPerChunk < indexCount ? end * indicesPerChunk : indexCount;
        mesh.DrawRange(first, last - first);
        runStart = -1;
    };
    for (int c = 0; c < total; ++c) {
        const Box& box = boxes[static_cast<size_t>(c)];
        if (!view.MayShow(box.low, box.high)) {
            drawRun(c);
            continue;
        }
        const LightSelection lights = LightsReaching(box.low, box.high);
        if (runStart >= 0 && lights != runLights)
            drawRun(c);
        if (runStart < 0) {
            runStart = c;
            runLights = lights;
        }
    }
    drawRun(total);
}
