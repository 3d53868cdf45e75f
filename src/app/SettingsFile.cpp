#include "app/SettingsFile.h"

#include "files/TomlFields.h"
#include "platform/KeyLayout.h"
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

using platform::KeyBindings;
using platform::KeyLayout;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Each action the file binds, in the order of KeyBindings::Action so that a
// key named twice goes to the one that keeps it in force as well.
KeyBindings ReadKeys(TomlFields& fields, PlayerFile& file)
{
    KeyBindings keys;
    std::vector<std::string_view> actions;
    for (int i = 0; i < KeyBindings::kActions; ++i) {
        const auto action = static_cast<KeyBindings::Action>(i);
        actions.push_back(KeyBindings::Name(action));
        int line = 0;
        const std::optional<std::vector<std::string>> names =
            fields.Strings("keys", KeyBindings::Name(action), KeyBindings::kMostKeys, line);
        if (!names)
            continue;
        KeyBindings::Places places{};
        int n = 0;
        bool usable = true;
        for (const std::string& name : *names) {
            const int place = KeyLayout::PlaceNamed(name);
            const std::string what = Quoted(KeyBindings::Name(action)) + ": ";
            if (place == 0) {
                file.Report(line, what + "no key is named \"" + name + "\"; using the default");
                usable = false;
            } else if (place == KeyBindings::kEscape) {
                file.Report(line, what + "Escape always quits and cannot be bound; using the default");
                usable = false;
            } else if (std::optional<KeyBindings::Action> holder = keys.Holder(place)) {
                file.Report(line, what + "\"" + name + "\" is bound to " + Quoted(KeyBindings::Name(*holder)) +
                                      " already; left out");
            } else if (std::find(places.begin(), places.end(), place) == places.end()) {
                places[n++] = place;
            }
        }
        if (usable)
            keys.Bind(action, places);
    }
    fields.ReportUnknownIn("keys", actions, "unknown action ");
    return keys;
}

// A key's name as a TOML string: a few are a quote or a backslash.
std::string TomlString(const std::string& text)
{
    std::string quoted = "\"";
    for (char c : text)
        quoted += c == '"' || c == '\\' ? std::string("\\") + c : std::string(1, c);
    return quoted + "\"";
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
    settings.keys = ReadKeys(fields, file);
    fields.ReportUnknown(
        {"language", "music_volume", "effects_volume", "fullscreen", "quality", "ghost", "course", "keys"});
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
    bool keysStarted = false;
    for (int i = 0; i < KeyBindings::kActions; ++i) {
        const auto action = static_cast<KeyBindings::Action>(i);
        if (settings.keys.IsDefault(action))
            continue;
        if (!keysStarted)
            text << "\n[keys]   # each action's one or two keys, by the name of their place (US layout)\n";
        keysStarted = true;
        text << KeyBindings::Name(action) << " = [";
        const char* comma = "";
        for (int place : settings.keys.Bound(action)) {
            if (place == 0)
                continue;
            text << comma << TomlString(KeyLayout::NameOf(place));
            comma = ", ";
        }
        text << "]\n";
    }
    return text.str();
}
