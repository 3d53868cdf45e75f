#pragma once
// What a program is made from: its two stage files and the lines of defines
// that go in after each stage's #version line. ShaderProgram::Build makes one
// from it.
#include <string>
#include <utility>

struct ProgramDescription {
    ProgramDescription(std::string vertex, std::string fragment, std::string withDefines = std::string())
        : vertexFile(std::move(vertex)), fragmentFile(std::move(fragment)), defines(std::move(withDefines))
    {
    }

    std::string vertexFile;
    std::string fragmentFile;
    std::string defines; // whole lines, each ending in a line break; may be empty
};

// The game's program "<stem>.vert" and "<stem>.frag" from its shader folder,
// with `defines`.
inline ProgramDescription GameProgram(const std::string& stem, std::string defines = std::string())
{
    const std::string folder = "resources\\shaders\\";
    return {folder + stem + ".vert", folder + stem + ".frag", std::move(defines)};
}
