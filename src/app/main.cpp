// Rainlap: the car drives itself around the course; steer it to collect coins.
#include "app/Application.h"
#include "app/CommandLine.h"

#include <iostream>

int main(int argc, char** argv)
{
    const CommandLine line = CommandLine::Parse(argc, argv, std::cout, std::cerr);
    if (line.exitCode)
        return *line.exitCode;
    Application& app = Application::GetInstance();
    app.UsePlayerFiles(PlayerPaths::FromEnvironment(), line);
    return app.Run();
}
