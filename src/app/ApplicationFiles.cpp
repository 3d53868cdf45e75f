// What the game keeps besides its settings: the records, counted at the end of
// every lap, and screenshots. A file that cannot be written costs a line on
// standard error and nothing else.
#include "app/Application.h"

#include "files/SafeFileWriter.h"
#include "gameplay/CoinController.h"
#include "render/FramePicture.h"

#include <ctime>
#include <iostream>

void Application::RecordLap()
{
    lastLap = records.FinishLap(coins ? coins->collected : 0, static_cast<std::int64_t>(std::time(nullptr)));
    if (recordsFile)
        recordsFile->Write(records);
}

void Application::SaveScreenshot(const FramePicture& shown)
{
    if (paths.picturesDir.empty())
        return;
    const std::filesystem::path target = paths.ScreenshotFile(std::time(nullptr));
    const std::string png = shown.EncodePng();
    if (png.empty()) {
        std::cerr << "rainlap: " << target.string() << ": the picture could not be encoded; not saved" << std::endl;
        return;
    }
    std::string error;
    if (SafeFileWriter::Write(target, png, error))
        std::cout << target.string() << std::endl;
    else
        std::cerr << "rainlap: " << error << "; the screenshot was not saved" << std::endl;
}
