#include "lighting/LightSlotPrograms.h"

#include "lighting/LightRegistry.h"
#include "render/Shader.h"
#include "render/ShaderProgram.h"

#include <bitset>

namespace {

constexpr int kPointSlots[LightSlotPrograms::kPointSizes] = {0, 1, 2, 4};
constexpr int kSpotSlots[LightSlotPrograms::kSpotSizes] = {0, 2};

template <int N>
int SizeFor(const int (&sizes)[N], int count)
{
    for (int i = 0; i < N; ++i)
        if (count <= sizes[i])
            return i;
    return -1;
}

} // namespace

LightSlotPrograms::LightSlotPrograms(std::string vertex, std::string fragment)
    : vertexFile(std::move(vertex)), fragmentFile(std::move(fragment))
{
}

LightSlotPrograms::~LightSlotPrograms() = default;

void LightSlotPrograms::Build(int pointSize, int spotSize)
{
    tried[pointSize][spotSize] = true;
    const std::string defines = "#define POINT_SLOTS " + std::to_string(kPointSlots[pointSize])
                                + "\n#define SPOT_SLOTS " + std::to_string(kSpotSlots[spotSize]) + "\n";
    Shader vertex, fragment;
    const std::string folder = "resources\\shaders\\";
    if (vertex.Load(folder + vertexFile, GL_VERTEX_SHADER, defines)
        && fragment.Load(folder + fragmentFile, GL_FRAGMENT_SHADER, defines)) {
        auto program = std::make_unique<ShaderProgram>();
        program->Create();
        program->Attach(vertex);
        program->Attach(fragment);
        if (program->Link())
            programs[pointSize][spotSize] = std::move(program);
    }
}

bool LightSlotPrograms::BuildNext()
{
    for (bool askedFor : {true, false})
        for (int p = 0; p < kPointSizes; ++p)
            for (int s = 0; s < kSpotSizes; ++s)
                if (!tried[p][s] && (wanted[p][s] || !askedFor)) {
                    Build(p, s);
                    return true;
                }
    return false;
}

ShaderProgram* LightSlotPrograms::UseFor(LightSelection selection)
{
    const int pointSize = SizeFor(kPointSlots, static_cast<int>(std::bitset<32>(selection.points).count()));
    const int spotSize = SizeFor(kSpotSlots, static_cast<int>(std::bitset<32>(selection.spots).count()));
    if (pointSize < 0 || spotSize < 0)
        return nullptr;
    ShaderProgram* program = programs[pointSize][spotSize].get();
    if (!program) {
        wanted[pointSize][spotSize] = true;
        return nullptr;
    }
    program->Use();
    UploadLightSlots(*program, selection, kPointSlots[pointSize], kSpotSlots[spotSize]);
    return program;
}
