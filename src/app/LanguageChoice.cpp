/*
 * Chooses the catalogue for the game's text. The command line's word wins over the setting; if the
 * winner follows the system, the locale variables are read instead. Each word is split into
 * language and territory and looked up among the catalogues. English, and a system language
 * without a catalogue, both leave the Result as it was created.
 */
#include "app/LanguageChoice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace {

enum class Match { English, Catalogue, None };

// "de_AT.UTF-8@euro" as language "de" and territory "AT".
struct Code {
    std::string language, territory;
};

Code Parse(std::string_view word)
{
    // When the mark is absent, find gives npos and substr keeps the whole word.
    word = word.substr(0, word.find('@'));
    word = word.substr(0, word.find('.'));
    const size_t bar = word.find('_');
    Code code{std::string(word.substr(0, bar)), bar == std::string_view::npos ? "" : std::string(word.substr(bar + 1))};
    // Codes are written "de" and "pt_BR"; a player's "DE" means the same.
    if (code.language != "C" && code.language != "POSIX")
        for (char& c : code.language)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : code.territory)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return code;
}

Match Find(std::string_view word, const std::vector<std::string>& catalogues, std::string& found)
{
    const Code code = Parse(word);
    if (code.language == "en" || code.language == "C" || code.language == "POSIX")
        return Match::English;
    // The territory's own catalogue goes first: "de_AT" tries "de_AT", then "de". A bare "de"
    // tries "de_" before "de".
    for (const std::string& candidate : {code.language + "_" + code.territory, code.language}) {
        if (!code.language.empty() && std::find(catalogues.begin(), catalogues.end(), candidate) != catalogues.end()) {
            found = candidate;
            return Match::Catalogue;
        }
    }
    return Match::None;
}

// An unset variable reads as an empty one, so Choose passes over both alike.
std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

} // namespace

LanguageChoice::Environment LanguageChoice::Environment::FromProcess()
{
    return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

LanguageChoice::Result LanguageChoice::Choose(const Environment& system, std::string_view setting,
                                              const std::optional<std::string>& commandLine,
                                              const std::vector<std::string>& catalogues)
{
    const std::string_view player = commandLine ? std::string_view(*commandLine) : setting;
    Result result;
    if (!FollowsSystem(player)) {
        // English needs no catalogue, so it leaves result.language alone and is not reported as
        // unknown.
        if (Find(player, catalogues, result.language) == Match::None)
            result.unknown = player;
        return result;
    }

    std::string locale = !system.lcAll.empty()        ? system.lcAll
                         : !system.lcMessages.empty() ? system.lcMessages
                                                      : system.lang;
    // Comes before LANGUAGE is looked at: in the C locale, or with no locale set, that list is
    // ignored.
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return result;
    std::string_view list = system.language.empty() ? std::string_view(locale) : std::string_view(system.language);
    while (!list.empty()) {
        const size_t colon = list.find(':');
        const std::string_view word = list.substr(0, colon);
        list = colon == std::string_view::npos ? std::string_view() : list.substr(colon + 1);
        if (word.empty())
            continue;
        // English ends the search as well: "en:de" stays English even with a "de" catalogue, while
        // a word that matches nothing passes the turn to the next.
        if (Find(word, catalogues, result.language) != Match::None)
            return result;
    }
    return result;
}
