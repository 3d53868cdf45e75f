#pragma once
// Which language the game's text is shown in: the player's own choice (the
// command line's for this run, else the settings file's), or else what the
// system says, read as GNU gettext reads it. Plain rules without the process:
// the environment and the catalogues there are are handed in.
//
// The system's word: LANGUAGE, a list of codes such as "fr_CA:fr:de" tried in
// order, counts unless the locale (the first of LC_ALL, LC_MESSAGES and LANG
// that is set) is "C" or "POSIX"; without it the locale itself is the one
// code. "C.UTF-8" is not "C": under it LANGUAGE counts, as it does for gettext.
// A code names a catalogue by its language and territory ("pt_BR") or its
// language alone ("de" for "de_AT.UTF-8@euro"). English, "C" and "POSIX" stop
// the search with English, the text as written; so does the end of the list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class LanguageChoice {
public:
    // The variables gettext reads, as the process has them (unset is empty).
    struct Environment {
        std::string language, lcAll, lcMessages, lang;
        static Environment FromProcess();
    };

    struct Result {
        std::string language; // a catalogue's code; empty for English
        std::string unknown;  // the player's code no catalogue has (English is shown)
        bool operator==(const Result&) const = default;
    };

    // `setting` is the settings file's word: "" or "system" follow the system.
    // `commandLine` overrides it for the run, "system" included.
    static Result Choose(const Environment& system, std::string_view setting,
                         const std::optional<std::string>& commandLine, const std::vector<std::string>& catalogues);

    static bool FollowsSystem(std::string_view word) { return word.empty() || word == "system"; }
};
