// What the game keeps besides its settings: the records, counted at the end of
// every lap, the best lap's recording, and screenshots. A file that cannot be
// written costs a line on standard error and nothing else.
#include "app/Application.h"

#include "files/BestLapFile.h"
#include "files/SafeFileWriter.h"
#include "gameplay/CoinController.h"
#include "gameplay/LapRecorder.h"
#include "render/FramePicture.h"

#include <ctime>
#include <iostream>
#include <utility>

void Application::RecordLap()
{
    const int score = coins ? coins->collected : 0;
    if (playback) {
        // A replay counts nothing; its end screen shows the best kept.
        lastLap = {records.bestScore == Records::kNoBest ? score : records.bestScore, false, false};
        return;
    }
    lastLap = records.FinishLap(score, static_cast<std::int64_t>(std::time(nullptr)));
    if (recordsFile)
        recordsFile->Write(records);
    const std::unique_ptr<LapRecorder> driven = std::move(recorder);
    if (!lastLap.setsBest || !driven)
        return;
    auto lap = std::make_shared<const LapRecording>(driven->TakeLap());
    bestLap = lap;
    if (bestLapFile)
        bestLapFile->Write(*lap);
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
