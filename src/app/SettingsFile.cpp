#include "app/SettingsFile.h"

#include "files/TomlFields.h"
#include "track/CourseId.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <sstream>

namespace {

// A language's code as locales write it ("pt_BR", "de_DE.UTF-8@euro"), or "system".
bool IsLanguageCode(std::string_view code)
{
    constexpr size_t kLongest = 32;
    return code.size() <= kLongest && std::all_of(code.begin(), code.end(), [](char c) {
               return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_-.@", c);
           });
}

} // namespace

Settings SettingsFile::Read()
{
    const std::optional<std::string> text = file.Read();
    return text ? FromText(*text, file) : Settings{};
}

bool SettingsFile::Write(const Settings& settings)
{
    return file.Save(ToText(settings));
}

Settings SettingsFile::FromText(std::string_view text, PlayerFile& file)
{
    Settings settings;
    TomlFields fields(text, file);
    fields.Text("language", IsLanguageCode, "a code such as \"de\" (letters, digits and _-.@)", settings.language);
    fields.Int("music_volume", 0, 100, settings.musicVolume);
    fields.Int("effects_volume", 0, 100, settings.effectsVolume);
    fields.Bool("fullscreen", settings.fullScreen);
    int quality = static_cast<int>(settings.quality);
    fields.Word("quality", {RenderQualityName(RenderQuality::Auto), RenderQualityName(RenderQuality::Full)}, quality);
    settings.quality = static_cast<RenderQuality>(quality);
    fields.Bool("ghost", settings.ghost);
    fields.Text("course", IsCourseId, "a course's id (a-z, 0-9 and -)", settings.course);
    fields.ReportUnknown({"language", "music_volume", "effects_volume", "fullscreen", "quality", "ghost", "course"});
    return settings;
}

std::string SettingsFile::ToText(const Settings& settings)
{
    std::ostringstream text;
    text << "# Rainlap's settings, kept by the game (its pause menu changes them).\n"
         << "# Delete this file to go back to the defaults.\n";
    // Only the player's own: a file without it keeps following the system.
    if (!settings.language.empty())
        text << "language = \"" << settings.language << "\"      # \"system\" or a code such as \"de\"\n";
    text << "music_volume = " << settings.musicVolume << "      # 0 to 100\n"
         << "effects_volume = " << settings.effectsVolume << "    # 0 to 100\n"
         << "fullscreen = " << (settings.fullScreen ? "true" : "false") << '\n'
         << "quality = \"" << RenderQualityName(settings.quality) << "\"        # \"auto\" or \"full\"\n"
         << "ghost = " << (settings.ghost ? "true" : "false") << '\n'
         << "course = \"" << settings.course << "\"   # the course last raced, by its id\n";
    return text.str();
}
