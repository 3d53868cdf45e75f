#pragma once
// The game's command line: --help and --version answer and end the program;
// --fullscreen or --windowed, --quality, --language and --course override the
// settings file for this run only; --list-courses prints the courses and ends
// the program; --replay FILE plays a recorded lap back instead of the player
// driving. Anything else is refused with the usage on the error stream.
#include "render/RenderQuality.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>

class CommandLine {
public:
    // Exit codes when the program should end at once.
    static constexpr int kAnswered = 0;
    static constexpr int kRefused = 2;

    // Reads argv; `exitCode` is set when the program should end with it
    // (after help or the version on `out`, or a refusal on `err`).
    static CommandLine Parse(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

    std::optional<int> exitCode;
    std::optional<bool> fullScreen;
    std::optional<RenderQuality> quality;
    // The file named after --replay, not yet read.
    std::optional<std::filesystem::path> replay;
    // A course's id, or a course file's path, not yet looked up.
    std::optional<std::string> course;
    bool listCourses = false;
    // A language's code, or "system"; an unknown one is reported when the language is chosen.
    std::optional<std::string> language;
};
