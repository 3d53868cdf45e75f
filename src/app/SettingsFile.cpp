#include "app/SettingsFile.h"

#include "files/TomlFields.h"
#include "platform/KeyLayout.h"
#include "track/CourseId.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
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

using platform::ButtonBindings;
using platform::KeyBindings;
using platform::KeyLayout;

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// Each action's entry in the table `table` of the file, up to `most` names,
// handed to `use` in the order of KeyBindings::Action; an action the table
// does not name is left alone, and a name that is no action is reported.
void ForEachAction(TomlFields& fields, std::string_view table, std::size_t most,
                   const std::function<void(KeyBindings::Action, const std::vector<std::string>&, int line)>& use)
{
    std::vector<std::string_view> actions;
    for (int i = 0; i < KeyBindings::kActions; ++i) {
        const auto action = static_cast<KeyBindings::Action>(i);
        actions.push_back(KeyBindings::Name(action));
        int line = 0;
        if (const std::optional<std::vector<std::string>> names =
                fields.Strings(table, KeyBindings::Name(action), most, line))
            use(action, *names, line);
    }
    fields.ReportUnknownIn(table, actions, "unknown action ");
}

// Each action the file binds, in the order of KeyBindings::Action so that a
// key named twice goes to the one that keeps it in force as well. An empty
// list leaves the action without a key.
KeyBindings ReadKeys(TomlFields& fields, PlayerFile& file)
{
    KeyBindings keys;
    ForEachAction(fields, "keys", KeyBindings::kMostKeys,
                  [&](KeyBindings::Action action, const std::vector<std::string>& names, int line) {
                      if (names.empty()) {
                          keys.Unbind(action);
                          return;
                      }
                      KeyBindings::Places places{};
                      int n = 0;
                      bool usable = true;
                      for (const std::string& name : names) {
                          const int place = KeyLayout::PlaceNamed(name);
                          const std::string what = Quoted(KeyBindings::Name(action)) + ": ";
                          if (place == 0) {
                              file.Report(line, what + "no key is named \"" + name + "\"; using the default");
                              usable = false;
                          } else if (place == KeyBindings::kEscape) {
                              file.Report(line, what + "Escape always quits and cannot be bound; using the default");
                              usable = false;
                          } else if (std::optional<KeyBindings::Action> holder = keys.Holder(place)) {
                              file.Report(line, what + "\"" + name + "\" is bound to " +
                                                    Quoted(KeyBindings::Name(*holder)) + " already; left out");
                          } else if (std::find(places.begin(), places.end(), place) == places.end()) {
                              places[n++] = place;
                          }
                      }
                      if (usable)
                          keys.Bind(action, places);
                  });
    return keys;
}

// A key bound to one action that another left alone has as its own: the one
// first in the order keeps it, so one of the two goes without. Judged by the
// keys' US places, as the file names them.
void ReportDefaultsTaken(const KeyBindings& keys, TomlFields& fields, PlayerFile& file)
{
    const KeyLayout us([](std::int32_t) { return 0; });
    for (int i = 0; i < KeyBindings::kActions; ++i) {
        const auto bound = static_cast<KeyBindings::Action>(i);
        for (int j = 0; j < KeyBindings::kActions && !keys.IsDefault(bound); ++j) {
            const auto other = static_cast<KeyBindings::Action>(j);
            if (j == i || !keys.IsDefault(other))
                continue;
            for (int place : KeyBindings::DefaultPlaces(other, us)) {
                if (place <= 0 ||
                    std::find(keys.Bound(bound).begin(), keys.Bound(bound).end(), place) == keys.Bound(bound).end())
                    continue;
                const std::string key = "\"" + KeyLayout::NameOf(place) + "\"";
                const std::string by = Quoted(KeyBindings::Name(bound)) + ": " + key + " is the default key of " +
                                       Quoted(KeyBindings::Name(other));
                file.Report(fields.LineIn("keys", KeyBindings::Name(bound)),
                            j < i ? by + ", which comes first and keeps it; " + Quoted(KeyBindings::Name(bound)) +
                                        " does without it"
                                  : by + ", which goes without it; bind " + Quoted(KeyBindings::Name(other)) +
                                        " to another key");
            }
        }
    }
}

// Each action's button by SDL's name, or none for an empty list. A button
// named twice goes to the action first in the order.
ButtonBindings ReadButtons(TomlFields& fields, PlayerFile& file)
{
    ButtonBindings buttons;
    ForEachAction(
        fields, "buttons", 1, [&](KeyBindings::Action action, const std::vector<std::string>& names, int line) {
            const std::string what = Quoted(KeyBindings::Name(action)) + ": ";
            const int button = names.empty() ? ButtonBindings::kNone : ButtonBindings::Named(names.front());
            if (!names.empty() && button == ButtonBindings::kNone) {
                file.Report(line, what + "no button is named \"" + names.front() + "\"; using the default");
                return;
            }
            buttons.Bind(action, button);
            if (button != ButtonBindings::kNone && buttons.InForce(action) == ButtonBindings::kNone)
                file.Report(line, what + "\"" + names.front() + "\" belongs to an action before it; left out");
        });
    return buttons;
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
    ReportDefaultsTaken(settings.keys, fields, file);
    settings.buttons = ReadButtons(fields, file);
    fields.ReportUnknown(
        {"language", "music_volume", "effects_volume", "fullscreen", "quality", "ghost", "course", "keys", "buttons"});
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
    // A table holds the actions the player changed, none at all when there are none.
    const auto table = [&text](const char* header, const std::function<bool(KeyBindings::Action)>& changed,
                               const std::function<std::string(KeyBindings::Action)>& value) {
        bool started = false;
        for (int i = 0; i < KeyBindings::kActions; ++i) {
            const auto action = static_cast<KeyBindings::Action>(i);
            if (!changed(action))
                continue;
            if (!started)
                text << header;
            started = true;
            text << KeyBindings::Name(action) << " = " << value(action) << '\n';
        }
    };
    table("\n[keys]   # each action's one or two keys, by the name of their place (US layout)\n",
          [&](KeyBindings::Action action) { return !settings.keys.IsDefault(action); },
          [&](KeyBindings::Action action) {
              std::string list = "[";
              const char* comma = "";
              for (int place : settings.keys.Bound(action)) {
                  if (place <= 0)
                      continue;
                  list += comma + TomlString(KeyLayout::NameOf(place));
                  comma = ", ";
              }
              return list + "]";
          });
    table("\n[buttons]   # each action's game controller button, by SDL's name for it; [] for none\n",
          [&](KeyBindings::Action action) { return !settings.buttons.IsDefault(action); },
          [&](KeyBindings::Action action) {
              const int button = settings.buttons.Bound(action);
              return button == ButtonBindings::kNone ? std::string("[]") : TomlString(ButtonBindings::NameOf(button));
          });
    return text.str();
}
