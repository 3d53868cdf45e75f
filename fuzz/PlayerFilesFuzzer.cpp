// Fuzzes the readers of the player's settings and records files with the same
// text. Whatever the bytes, neither may crash, and every value they hand back
// must be one the game can use: volumes 0 to 100, a known quality, a best score
// that is none or 0 to the most coins a course holds, no negative lap count. Every problem report is one
// line naming the file.
#include "app/SettingsFile.h"
#include "files/RecordsFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

namespace {

void Check(bool holds)
{
    if (!holds)
        std::abort();
}

void CheckReport(const std::string& report, const std::string& name)
{
    std::istringstream lines(report);
    std::string line;
    while (std::getline(lines, line))
        Check(line.rfind("rainlap: " + name, 0) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::ostringstream settingsReport;
    PlayerFile settingsFile("settings.toml", settingsReport);
    const Settings settings = SettingsFile::FromText(text, settingsFile);
    Check(settings.musicVolume >= 0 && settings.musicVolume <= 100);
    Check(settings.effectsVolume >= 0 && settings.effectsVolume <= 100);
    Check(settings.quality == RenderQuality::Auto || settings.quality == RenderQuality::Full);
    CheckReport(settingsReport.str(), "settings.toml");

    std::ostringstream recordsReport;
    PlayerFile recordsFile("records.toml", recordsReport);
    const Records records = RecordsFile::FromText(text, recordsFile);
    Check(records.bestScore == Records::kNoBest || (records.bestScore >= 0 && records.bestScore <= RecordsFile::kMostCoins));
    Check(records.lapsFinished >= 0);
    CheckReport(recordsReport.str(), "records.toml");
    return 0;
}
