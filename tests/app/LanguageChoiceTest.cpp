// Which language the text is shown in, from the system's variables as gettext
// reads them, the settings file's word and the command line's, among the
// catalogues there are.
#include "app/LanguageChoice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Runs a table of cases through LanguageChoice::Choose, which gets everything as arguments, so the
// rows don't depend on the machine's own variables or files. The command line's word outranks the
// setting, and the setting outranks the system. An empty setting or the word "system" from either
// hands the choice to the system's variables.
TEST(LanguageChoice, ThePlayersWordThenTheSystemsInGettextsOrder)
{
    struct Case {
        const char* name;
        LanguageChoice::Environment system; // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
        const char* setting;
        std::optional<std::string> commandLine;
        // An empty language means English. The unknown code is filled only from the setting or the
        // command line: "xx" comes back as unknown with English shown, though LANGUAGE has "de",
        // while a system locale of ja_JP leaves both empty.
        LanguageChoice::Result chosen; // language, unknown code
    };
    // There is pt_BR but no plain pt, so pt_PT:fr finds neither pt_PT nor pt and moves on to fr
    // instead of borrowing Brazil's catalogue.
    const std::vector<std::string> catalogues = {"de", "es", "fr", "pt_BR", "ru"};
    // No word at all differs from "system", which still overrides a setting of "fr" and lets LANG
    // give de.
    const std::optional<std::string> none;
    const Case cases[] = {
        {"nothing set", {}, "", none, {"", ""}},
        {"LANG alone", {"", "", "", "de_DE.UTF-8"}, "", none, {"de", ""}},
        {"LANGUAGE over a UTF-8 C locale", {"de", "", "", "C.UTF-8"}, "", none, {"de", ""}},
        {"LANGUAGE without a locale", {"de", "", "", ""}, "", none, {"", ""}},
        {"LANGUAGE under the C locale", {"de", "", "", "C"}, "", none, {"", ""}},
        {"LANGUAGE under POSIX", {"de", "", "", "POSIX"}, "", none, {"", ""}},
        {"LC_ALL=C over LANG", {"fr", "C", "", "de_DE.UTF-8"}, "", none, {"", ""}},
        {"LC_ALL over LC_MESSAGES and LANG", {"", "ru_RU.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8"}, "", none, {"ru", ""}},
        {"LC_MESSAGES over LANG", {"", "", "es_ES.UTF-8", "fr_FR.UTF-8"}, "", none, {"es", ""}},
        {"LANGUAGE over LANG", {"fr", "", "", "de_DE.UTF-8"}, "", none, {"fr", ""}},
        {"LANGUAGE's first with a catalogue", {"ja:pt_BR:de", "", "", "de_DE.UTF-8"}, "", none, {"pt_BR", ""}},
        {"a territory falls back to its language", {"pt_PT:fr", "", "", "C.UTF-8"}, "", none, {"fr", ""}},
        {"English first in LANGUAGE", {"en:de", "", "", "de_DE.UTF-8"}, "", none, {"", ""}},
        {"empty entries in LANGUAGE", {"::de", "", "", "C.UTF-8"}, "", none, {"de", ""}},
        {"codeset and modifier", {"", "", "", "de_AT.UTF-8@euro"}, "", none, {"de", ""}},
        {"a system language without a catalogue", {"", "", "", "ja_JP.UTF-8"}, "", none, {"", ""}},
        {"the setting over the system", {"de", "", "", "C.UTF-8"}, "fr", none, {"fr", ""}},
        {"the setting \"system\"", {"de", "", "", "C.UTF-8"}, "system", none, {"de", ""}},
        {"the command line over the setting", {}, "fr", "ru", {"ru", ""}},
        {"the command line's \"system\"", {"", "", "", "de_DE.UTF-8"}, "fr", "system", {"de", ""}},
        {"English by the command line", {}, "de", "en", {"", ""}},
        {"a code in capitals", {}, "DE", none, {"de", ""}},
        {"a territory without its own catalogue", {}, "es_MX", none, {"es", ""}},
        {"an unknown setting", {"de", "", "", "C.UTF-8"}, "xx", none, {"", "xx"}},
        {"an unknown command line code", {}, "de", "../../etc", {"", "../../etc"}},
    };
    for (const Case& c : cases) {
        // Names the row in a failure's message; the EXPECT checks let the remaining rows run.
        SCOPED_TRACE(c.name);
        const LanguageChoice::Result chosen = LanguageChoice::Choose(c.system, c.setting, c.commandLine, catalogues);
        EXPECT_EQ(chosen.language, c.chosen.language);
        EXPECT_EQ(chosen.unknown, c.chosen.unknown);
    }
}
