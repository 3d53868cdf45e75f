// Rainlap: the car drives itself around the course; steer it to collect coins.
#include "app/Application.h"
#include "app/CommandLine.h"
#include "gameplay/ReplayFile.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>

int main(int argc, char** argv)
{
    const CommandLine line = CommandLine::Parse(argc, argv, std::cout, std::cerr);
    if (line.exitCode)
        return *line.exitCode;
    Application& app = Application::GetInstance();
    // Before any window: a replay that cannot be played ends the program here.
    if (line.replay) {
        std::string error;
        std::optional<LapRecording> lap = ReplayFile::Read(*line.replay, error);
        if (!lap) {
            std::cerr << "rainlap: " << error << std::endl;
            return CommandLine::kRefused;
        }
        app.lapToReplay = std::make_unique<LapRecording>(std::move(*lap));
    }
    app.UsePlayerFiles(PlayerPaths::FromEnvironment(), line);
    app.ChooseLanguage(line, LanguageChoice::Environment::FromProcess(), std::cerr);
    return app.Run();
}
