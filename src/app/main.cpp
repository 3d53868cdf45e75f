// Rainlap: the car drives itself around the course; steer it to collect coins.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "gameplay/ReplayFile.h"
#include "track/CourseCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace {

// One course a line: its id, then its name.
int ListCourses(const PlayerPaths& paths)
{
    const CourseCatalogue catalogue(paths.dataDir.empty() ? std::filesystem::path() : paths.CoursesDir(), std::cerr);
    std::size_t widest = 0;
    for (const CatalogueEntry& entry : catalogue.Entries())
        widest = std::max(widest, entry.course.id.size());
    for (const CatalogueEntry& entry : catalogue.Entries())
        std::cout << entry.course.id << std::string(widest + 2 - entry.course.id.size(), ' ') << entry.course.name
                  << '\n';
    return std::cout.flush() ? CommandLine::kAnswered : 1;
}

} // namespace

int main(int argc, char** argv)
{
    const CommandLine line = CommandLine::Parse(argc, argv, std::cout, std::cerr);
    if (line.exitCode)
        return *line.exitCode;
    const PlayerPaths paths = PlayerPaths::FromEnvironment();
    if (line.listCourses)
        return ListCourses(paths);
    Application& app = Application::GetInstance();
    // Before any window: a replay that cannot be played, or a course that
    // cannot be raced, ends the program here.
    std::optional<LapRecording> lap;
    if (line.replay) {
        std::string error;
        lap = ReplayFile::Read(*line.replay, error);
        if (!lap) {
            std::cerr << "rainlap: " << error << std::endl;
            return CommandLine::kRefused;
        }
    }
    if (!app.UsePlayerFiles(paths, line, lap ? &*lap : nullptr))
        return CommandLine::kRefused;
    if (lap)
        app.replay.pending = std::make_unique<LapRecording>(std::move(*lap));
    app.ChooseLanguage(line, LanguageChoice::Environment::FromProcess(), std::cerr);
    return app.Run();
}
