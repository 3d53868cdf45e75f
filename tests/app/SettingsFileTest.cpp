// The settings file: what is written is read back, and what a bad file gives
// (defaults for what cannot be used, one line per problem naming file and line;
// a file that cannot be used at all is kept aside when the settings are saved).
#include "app/SettingsFile.h"
#include "platform/KeyLayout.h"
#include "support/ReportLines.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

// Fields not set here (ghost, language, keys, buttons) keep their defaults. The tests compare
// whole Settings, so a case also fails when the file changes something the case does not name.
Settings Changed(int music, int effects, bool fullScreen, RenderQuality quality)
{
    Settings settings;
    settings.musicVolume = music;
    settings.effectsVolume = effects;
    settings.fullScreen = fullScreen;
    settings.quality = quality;
    return settings;
}

// Takes the settings by value, so it can wrap a call of Changed and hand back the altered copy.
Settings Language(const char* code, Settings settings)
{
    settings.language = code;
    return settings;
}

} // namespace

// A new SettingsFile is made for each write and each read, so what is compared has to come from
// the disk and not from an object that still remembers it.
TEST(SettingsFileTest, WhatIsWrittenIsReadBack)
{
    TempFolder temp;
    // The test does not make the folder rainlap itself, so Write has to cope with a parent folder
    // that is not there yet.
    const auto target = temp.path / "rainlap/settings.toml";
    std::ostringstream report;
    // All four values differ from the defaults the next test relies on (100, 100, false, Auto), so
    // one that was not written would come back different. 0 is also the lowest volume allowed and
    // must not be taken for "not set".
    Settings settings = Changed(0, 35, true, RenderQuality::Full);
    settings.ghost = false;
    ASSERT_TRUE(SettingsFile(target, report).Write(settings));
    EXPECT_TRUE(SettingsFile(target, report).Read() == settings);
    // The language only where the player put one: a file without follows the system.
    EXPECT_EQ(ReadFile(target).find("language"), std::string::npos);
    // The second write goes over the file of the first, so this also covers replacing settings
    // that exist already.
    settings.language = "pt_BR";
    ASSERT_TRUE(SettingsFile(target, report).Write(settings));
    EXPECT_TRUE(SettingsFile(target, report).Read() == settings);
    // One stream serves both rounds: neither the writes nor the reads may report anything about a
    // file the game wrote itself.
    EXPECT_EQ(report.str(), "");
}

TEST(SettingsFileTest, BadInputGivesDefaultsForWhatCannotBeUsedAndOneLinePerProblem)
{
    struct Case {
        const char* name;
        std::string text;
        // Used twice: it is what the first read must give, and then what is written back and read
        // again.
        Settings expected;
        std::vector<std::string> reported; // each line's start after "rainlap: FILE"
        bool setAside;                     // kept as settings.toml.broken on saving
    };
    // The first three files are refused whole: "binary" and "huge" begin with a good music_volume
    // = 5, yet 100 is expected. The 19 is the 16 characters of that text plus three bytes; without
    // it the string would end at the zero byte. In the other cases only the bad key falls back.
    // Out of range means the default, not the nearest limit: effects_volume = -1 gives 100, not 0.
    const std::vector<Case> cases = {
        {"garbage", "music_volume = = loud\n", Settings{}, {":1: "}, true},
        {"binary", std::string("music_volume = 5\0\xff\xfe", 19), Settings{}, {": is not a text file"}, true},
        {"huge", "music_volume = 5\n" + std::string(PlayerFile::kLargest, '#'), Settings{}, {": is too large"}, true},
        {"wrong types, the rest used",
         "music_volume = \"loud\"\neffects_volume = 30\nfullscreen = 1\nquality = \"full\"\n",
         Changed(100, 30, false, RenderQuality::Full),
         {":1: 'music_volume' should be a whole number", ":3: 'fullscreen' should be true or false"}, false},
        {"out of range", "music_volume = 250\neffects_volume = -1\nquality = \"ultra\"\n", Settings{},
         {":1: 'music_volume' is 250, not 0 to 100", ":2: 'effects_volume' is -1", ":3: 'quality' should be"},
         false},
        {"an unknown key", "music_volume = 20\nvolume = 20\n", Changed(20, 100, false, RenderQuality::Auto),
         {":2: unknown key 'volume'"}, false},
        // toml++ 3.3 runs into undefined behaviour on these (U+00E9, U+02D2, U+FD3F).
        {"characters the TOML reader trips over", "# R\xc3\xa9glages\nmusic_volume = 5 # \xef\xb4\xbf\nquality = \"\xcb\x92\"\n",
         Changed(5, 100, false, RenderQuality::Auto), {":3: 'quality' should be"}, false},
        {"a fractional volume", "effects_volume = 50.5\n", Settings{}, {":1: 'effects_volume' should be"}, false},
        {"a language", "language = \"de\"\nmusic_volume = 20\n",
         Language("de", Changed(20, 100, false, RenderQuality::Auto)), {}, false},
        {"a language that is no code", "language = \"../de\"\nmusic_volume = 20\n",
         Changed(20, 100, false, RenderQuality::Auto), {":1: 'language' should be a code"}, false},
        {"a language that is not text", "language = 49\n", Settings{}, {":1: 'language' should be a code"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case, so a settings.toml.broken from one case cannot be found by
        // the next.
        TempFolder temp;
        const auto target = temp.path / "settings.toml";
        WriteFile(target, c.text);
        std::ostringstream report;
        SettingsFile file(target, report);
        EXPECT_TRUE(file.Read() == c.expected);
        // Checked before anything is written, so the lines counted are those of the first read
        // alone.
        testsupport::ExpectReportLines(report.str(), target.string(), c.reported);

        ASSERT_TRUE(file.Write(c.expected));
        EXPECT_TRUE(SettingsFile(target, report).Read() == c.expected);
        // The comparison works both ways: a file with a few bad keys must not leave a copy behind,
        // just as an unusable one must.
        EXPECT_EQ(std::filesystem::exists(temp.path / "settings.toml.broken"), c.setAside);
        if (c.setAside) {
            // The copy has to match byte for byte, including the zero byte of "binary" and the
            // full length of "huge".
            EXPECT_EQ(ReadFile(temp.path / "settings.toml.broken"), c.text);
        }
    }
}

TEST(SettingsFileTest, KeysAreKeptByPlaceAndEachUnusableOneFallsBackWithALine)
{
    using platform::KeyBindings;
    using Action = KeyBindings::Action;
    const auto place = [](const char* name) { return platform::KeyLayout::PlaceNamed(name); };
    // Starts from the default keys and binds on top, so actions that are not listed are expected
    // to keep theirs. A 0 in the second place means the action has one key only.
    const auto bound = [](std::vector<std::pair<Action, KeyBindings::Places>> actions) {
        Settings settings;
        for (const auto& [action, places] : actions)
            settings.keys.Bind(action, places);
        return settings;
    };
    struct Case {
        const char* name;
        std::string keys; // the [keys] table's lines
        Settings expected;
        std::vector<std::string> reported;
        bool saidAgain = false; // by the file as the game writes it back
    };
    // Precedence follows the list of actions, not the file: view asks for J on the first line, but
    // steer_left gets it and view's Keypad 4 moves up to its first place. A key already taken
    // costs only that key, while an unknown name costs the whole entry: with ["Foo", "L"] the L is
    // dropped too and lamps keeps its default.
    const std::vector<Case> cases = {
        {"a letter, in any case", "lamps = \"l\"\n", bound({{Action::Lamps, {place("L"), 0}}}), {}},
        {"a letter and an arrow",
         "steer_left = [\"J\", \"Left\"]\n",
         bound({{Action::SteerLeft, {place("J"), place("Left")}}}),
         {}},
        {"a key taken twice goes to the action first in the list",
         "view = [\"J\", \"Keypad 4\"]\nsteer_left = [\"J\"]\n",
         bound({{Action::SteerLeft, {place("J"), 0}}, {Action::View, {place("Keypad 4"), 0}}}),
         {":2: 'view': \"J\" is bound to 'steer_left' already; left out"}},
        {"an unknown key",
         "lamps = [\"Foo\", \"L\"]\n",
         Settings{},
         {":2: 'lamps': no key is named \"Foo\"; using the default"}},
        {"an unknown action",
         "jump = \"J\"\npause = \"Q\"\n",
         bound({{Action::Pause, {place("Q"), 0}}}),
         {":2: unknown action 'jump' left out"}},
        {"Escape",
         "pause = [\"Escape\"]\n",
         Settings{},
         {":2: 'pause': Escape always quits and cannot be bound; using the default"}},
        {"three keys",
         "pause = [\"Q\", \"E\", \"T\"]\n",
         Settings{},
         {":2: 'pause' should be a text or a list of up to 2 texts; using the default"}},
        {"no key at all",
         "pause = []\n",
         [] {
             // An empty list is a choice and not a mistake, so pause ends up without a key and
             // nothing is reported. The helper above can only bind, hence a lambda called on the
             // spot.
             Settings settings;
             settings.keys.Unbind(Action::Pause);
             return settings;
         }(),
         {}},
        // The order decides which of the two has a key that is one's own and
        // the other's choice; either way the file says which goes without.
        {"an earlier action's own key",
         "pause = [\"F\"]\n",
         bound({{Action::Pause, {place("F"), 0}}}),
         {":2: 'pause': \"F\" is the default key of 'lamps', which comes first and keeps it; 'pause' does without it"},
         true},
        {"a later action's own key",
         "lamps = \"H\"\n",
         bound({{Action::Lamps, {place("H"), 0}}}),
         {":2: 'lamps': \"H\" is the default key of 'day_night', which goes without it; bind 'day_night' to another"},
         true},
        {"one of the sound's own two",
         "view = [\"F1\"]\n",
         bound({{Action::View, {place("F1"), 0}}}),
         {":2: 'view': \"F1\" is the default key of 'sound', which goes without it"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const auto target = temp.path / "settings.toml";
        WriteFile(target, "[keys]\n" + c.keys);
        std::ostringstream report;
        SettingsFile file(target, report);
        EXPECT_TRUE(file.Read() == c.expected);
        testsupport::ExpectReportLines(report.str(), target.string(), c.reported);

        // A second stream keeps the first read's complaints apart from what the rewritten file
        // causes.
        std::ostringstream again;
        ASSERT_TRUE(SettingsFile(target, again).Write(c.expected));
        EXPECT_TRUE(SettingsFile(target, again).Read() == c.expected);
        // What the file could not use is not written; a clash is, and is said
        // again (on the line the game wrote it on).
        if (c.saidAgain) {
            // The code below looks at the first reported line only, so a case marked saidAgain
            // must have exactly one.
            ASSERT_EQ(c.reported.size(), 1u);
            // Cuts up to the first space, so ":2: 'view': ..." becomes "'view': ...". The line
            // number has to go because the game may put the entry on another line than the case
            // did.
            const std::string said = c.reported[0].substr(c.reported[0].find(' ') + 1);
            const std::string lines = again.str();
            EXPECT_NE(lines.find(said), std::string::npos) << lines;
            // One newline for the write and the read together: the clash is said once, not by
            // both.
            EXPECT_EQ(std::count(lines.begin(), lines.end(), '\n'), 1) << lines;
        } else {
            EXPECT_EQ(again.str(), "");
        }
        // Only what the player bound is written.
        EXPECT_EQ(ReadFile(target).find("[keys]") != std::string::npos, !(c.expected.keys == platform::KeyBindings{}));
    }
}

TEST(SettingsFileTest, ButtonsAreKeptBySdlsNamesAndEachUnusableOneFallsBackWithALine)
{
    using platform::ButtonBindings;
    using Action = platform::KeyBindings::Action;
    // Binds in the order given, which counts when two actions want the same button: the case with
    // "a" twice expects what is left when steer_left asks before lamps, though its file names
    // lamps first.
    const auto bound = [](std::vector<std::pair<Action, int>> actions) {
        Settings settings;
        for (const auto& [action, button] : actions)
            settings.buttons.Bind(action, button);
        return settings;
    };
    // Looked up by name, so the test does not depend on the numbers behind the buttons.
    const int a = ButtonBindings::Named("a"), lb = ButtonBindings::Named("leftshoulder");
    struct Case {
        const char* name;
        std::string buttons; // the [buttons] table's lines
        Settings expected;
        std::vector<std::string> reported;
    };
    // An action has one button here, not up to two as with keys. A list is accepted only when
    // empty, meaning no button; ["a", "b"] is refused whole and the default stays, without picking
    // the first.
    const std::vector<Case> cases = {
        {"a shoulder button to steer", "steer_left = \"leftshoulder\"\n", bound({{Action::SteerLeft, lb}}), {}},
        {"no button for the sound", "sound = []\n", bound({{Action::Sound, ButtonBindings::kNone}}), {}},
        {"an unknown button",
         "lamps = \"z\"\n",
         Settings{},
         {":2: 'lamps': no button is named \"z\"; using the default"}},
        {"a button an action before has",
         "lamps = \"a\"\nsteer_left = \"a\"\n",
         bound({{Action::SteerLeft, a}, {Action::Lamps, a}}),
         {":2: 'lamps': \"a\" belongs to an action before it; left out"}},
        {"two buttons",
         "view = [\"a\", \"b\"]\n",
         Settings{},
         {":2: 'view' should be a text or []; using the default"}},
        {"an unknown action", "jump = \"a\"\n", Settings{}, {":2: unknown action 'jump' left out"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder temp;
        const auto target = temp.path / "settings.toml";
        // As with the keys, the header shifts each case down by one line.
        WriteFile(target, "[buttons]\n" + c.buttons);
        std::ostringstream report;
        EXPECT_TRUE(SettingsFile(target, report).Read() == c.expected);
        testsupport::ExpectReportLines(report.str(), target.string(), c.reported);
        std::ostringstream again;
        ASSERT_TRUE(SettingsFile(target, again).Write(c.expected));
        EXPECT_TRUE(SettingsFile(target, again).Read() == c.expected);
        // Cases that fall back to the defaults entirely, such as "two buttons", must write no
        // [buttons] table.
        EXPECT_EQ(ReadFile(target).find("[buttons]") != std::string::npos, !(c.expected.buttons == ButtonBindings{}));
    }
}
