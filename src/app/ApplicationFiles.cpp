// What the game keeps besides its settings: the records, counted at the end of
// every lap, the best lap's recording, and screenshots. A file that cannot be
// written costs a line on standard error and nothing else.
#include "app/Application.h"

#include "files/SafeFileWriter.h"
#include "gameplay/CoinController.h"
#include "gameplay/LapRecorder.h"
#include "render/FramePicture.h"

#include <ctime>
#include <iostream>
#include <optional>
#include <utility>

void Application::RecordLap()
{
    const int score = coins ? coins->collected : 0;
    if (replay.playback) {
        // A replay counts nothing; its end screen shows the best kept.
        const int best = files.records.bestScore;
        lap.outcome = {best == Records::kNoBest ? score : best, false, false};
        return;
    }
    const std::int64_t now = static_cast<std::int64_t>(std::time(nullptr));
    const std::unique_ptr<LapRecorder> driven = std::move(lap.recorder);
    std::optional<LapRecording> recorded;
    if (driven) {
        recorded = driven->TakeLap();
        recorded->score = score;
        recorded->courseId = course.id;
        recorded->courseDigest = course.digest;
    }
    lap.outcome = files.FinishLap(score, now, std::move(recorded));
}

void Application::SaveScreenshot(const FramePicture& shown)
{
    if (files.paths.picturesDir.empty())
        return;
    const std::filesystem::path target = files.paths.ScreenshotFile(std::time(nullptr));
    const std::string png = shown.EncodePng();
    if (png.empty()) {
        std::cerr << "rainlap: " << target.string() << ": the picture could not be encoded; not saved" << std::endl;
        return;
    }
    // Never over another picture: a second game may take the same name in the
    // same second, and then this one takes the next.
    std::string error;
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path name = attempt == 0 ? target : files.paths.ScreenshotFile(std::time(nullptr));
        bool taken = false;
        if (SafeFileWriter::Write(name, png, error, SafeFileWriter::Existing::Keep, &taken)) {
            std::cout << name.string() << std::endl;
            return;
        }
        if (!taken)
            break;
    }
    std::cerr << "rainlap: " << error << "; the screenshot was not saved" << std::endl;
}
