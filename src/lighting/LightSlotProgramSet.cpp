/*
 * Finds the sizes of a program by comparing its files and defines, and spreads their linking over
 * the frames. The list holds pointers, so references given out by For survive its growth.
 */
#include "lighting/LightSlotProgramSet.h"

LightSlotPrograms& LightSlotProgramSet::For(const ProgramDescription& program)
{
    for (const std::unique_ptr<LightSlotPrograms>& each : sized) {
        const ProgramDescription& known = each->Description();
        if (known.vertexFile == program.vertexFile && known.fragmentFile == program.fragmentFile
            && known.defines == program.defines)
            return *each;
    }
    return *sized.emplace_back(std::make_unique<LightSlotPrograms>(program));
}

void LightSlotProgramSet::FrameShown(bool mayLink)
{
    // Ending comes before linking: the size linked below must stay pending through the next
    // frame's draws.
    for (const std::unique_ptr<LightSlotPrograms>& each : sized)
        each->EndWarmUp();
    if (mayLink)
        BuildNext();
}

bool LightSlotProgramSet::BuildNext()
{
    // A requested size of any program goes before unrequested sizes of earlier ones.
    for (bool askedForOnly : {true, false})
        for (const std::unique_ptr<LightSlotPrograms>& each : sized)
            if (each->InUse() && each->BuildNext(askedForOnly))
                return true;
    return false;
}

int LightSlotProgramSet::LinkedCount() const
{
    int count = 0;
    for (const std::unique_ptr<LightSlotPrograms>& each : sized)
        count += each->LinkedCount();
    return count;
}
