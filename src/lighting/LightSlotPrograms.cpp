/*
 * Picks, links and warms up the variants of one program that differ in their number of light
 * slots. UseFor turns the light counts into a size; if that size is not linked it is noted as
 * wanted and the caller falls back, as UseLitProgram does, to the full program. BuildNext later
 * links wanted sizes first, and Build marks each new one pending so that WarmUp draws it until
 * EndWarmUp.
 */
#include "lighting/LightSlotPrograms.h"

#include "lighting/LightRegistry.h"
#include "render/ShaderProgram.h"

#include <GL/glew.h>

#include <bitset>

namespace {

constexpr int kPointSlots[LightSlotPrograms::kPointSizes] = {0, 1, 2, 4};
constexpr int kSpotSlots[LightSlotPrograms::kSpotSizes] = {0, 2};

// Returns the index of the first size that holds `count`, which is the smallest because the sizes
// ascend: 3 point lights give index 3 (4 slots), 5 give -1.
template <int N>
int SizeFor(const int (&sizes)[N], int count)
{
    for (int i = 0; i < N; ++i)
        if (count <= sizes[i])
            return i;
    return -1;
}

} // namespace

LightSlotPrograms::LightSlotPrograms(ProgramDescription program) : description(std::move(program))
{
}

LightSlotPrograms::~LightSlotPrograms() = default;

void LightSlotPrograms::Build(int pointSize, int spotSize)
{
    // Set before the outcome is known, so a size that fails to link is not tried again and its
    // draws stay with the full program.
    tried[pointSize][spotSize] = true;
    ProgramDescription sized = description;
    sized.defines += "#define POINT_SLOTS " + std::to_string(kPointSlots[pointSize]) + "\n#define SPOT_SLOTS "
                     + std::to_string(kSpotSlots[spotSize]) + "\n";
    auto program = std::make_unique<ShaderProgram>();
    if (program->Build(sized)) {
        programs[pointSize][spotSize] = std::move(program);
        pending[pointSize][spotSize] = anyPending = true;
    }
}

bool LightSlotPrograms::BuildNext(bool askedForOnly)
{
    // The first pass takes only wanted sizes, the second any untried one, smallest point size
    // first.
    for (bool askedFor : {true, false}) {
        if (!askedFor && askedForOnly)
            break;
        for (int p = 0; p < kPointSizes; ++p)
            for (int s = 0; s < kSpotSizes; ++s)
                if (!tried[p][s] && (wanted[p][s] || !askedFor)) {
                    Build(p, s);
                    return true;
                }
    }
    return false;
}

ShaderProgram* LightSlotPrograms::UseFor(LightSelection selection)
{
    const int pointSize = SizeFor(kPointSlots, static_cast<int>(std::bitset<32>(selection.points).count()));
    const int spotSize = SizeFor(kSpotSlots, static_cast<int>(std::bitset<32>(selection.spots).count()));
    // Set even when no size fits, because LightSlotProgramSet links sizes only for programs in
    // use.
    inUse = true;
    if (pointSize < 0 || spotSize < 0)
        return nullptr;
    if (!programs[pointSize][spotSize]) {
        wanted[pointSize][spotSize] = true;
        return nullptr;
    }
    return UseSize(pointSize, spotSize, selection);
}

ShaderProgram* LightSlotPrograms::UseSize(int pointSize, int spotSize, LightSelection selection)
{
    ShaderProgram* program = programs[pointSize][spotSize].get();
    program->Use();
    // Slots the selection leaves over get lights that reach nothing, so every
    // slot's names are looked up whatever the selection.
    UploadLightSlots(*program, selection, kPointSlots[pointSize], kSpotSlots[spotSize]);
    return program;
}

// UseFor has already made its program current and filled its slots, so only the fallback needs Use
// and an upload, in that order.
ShaderProgram& UseLitProgram(LightSlotPrograms* sized, LightSelection selection, ShaderProgram& full)
{
    if (ShaderProgram* program = sized ? sized->UseFor(selection) : nullptr)
        return *program;
    full.Use();
    UploadLights(full);
    return full;
}

void LightSlotPrograms::EndWarmUp()
{
    for (auto& row : pending)
        for (bool& size : row)
            size = false;
    // Must be cleared along with the table, as WarmUp returns early on this flag alone.
    anyPending = false;
}

int LightSlotPrograms::LinkedCount() const
{
    int count = 0;
    for (const auto& row : programs)
        for (const auto& program : row)
            count += program ? 1 : 0;
    return count;
}

// llvmpipe does not compile the scissor into a program's fragment code: a size
// first drawn this way is not compiled again by its first real draw.
void LightSlotPrograms::BeginOutOfSight()
{
    scissorWasOn = glIsEnabled(GL_SCISSOR_TEST) == GL_TRUE;
    glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
    glEnable(GL_SCISSOR_TEST);
    // An empty box discards every fragment while the draw call itself still runs.
    glScissor(0, 0, 0, 0);
}

void LightSlotPrograms::EndOutOfSight() const
{
    // The box is state apart from the test's switch, so it is put back even when the test was off.
    glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    if (!scissorWasOn)
        glDisable(GL_SCISSOR_TEST);
}
