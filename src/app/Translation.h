#pragma once
// The game's text in the player's language, through GNU gettext (glibc's
// libintl), from the catalogues <folder>/<code>/LC_MESSAGES/rainlap.mo. The
// language is chosen by LanguageChoice, not by gettext: Use tells gettext that
// one code in LANGUAGE, with LC_MESSAGES at C.UTF-8 (glibc's own, always there)
// so that gettext honours it whatever locales the system has installed, and
// asks for UTF-8 whatever the locale's character set. Only LC_MESSAGES is ever
// set: numbers keep the "C" locale's form, as the files the game writes need.
//
// English is the text as written: nothing is set up for it and every lookup
// returns its own words. xgettext finds the texts by the macros below
// (po/Extract.cmake names them): TR where the text is shown, TR_MARK and
// TR_FORMAT in a table whose entries are translated where they are shown (by
// Of), and the _IN forms for a short word whose meaning hangs on where it stands.
#include <filesystem>
#include <string>
#include <vector>

class Translation {
public:
    static constexpr const char* kDomain = "rainlap";

    // Where the catalogues are: "locale" in the working folder (the build's,
    // beside resources/), else the installed tree's share/locale, as seen
    // from the data folder the launcher runs the game in. Empty when neither is.
    static std::filesystem::path CatalogueFolder();
    // The codes that have a catalogue in `folder`, in order.
    static std::vector<std::string> Catalogues(const std::filesystem::path& folder);
    // Shows the text in `language`, a code from Catalogues(folder), or in
    // English for an empty one. False, and English, when gettext cannot be
    // set up for it (no C.UTF-8 locale).
    static bool Use(const std::string& language, const std::filesystem::path& folder);
    // The code in use; empty for English.
    static const std::string& Language();
    // Every character beyond ASCII that the catalogue in use translates to,
    // once each, in order: the glyphs the font prepares at start.
    static std::u32string CharactersInUse();

    static const char* Of(const char* english);
    // `keyed` is "context\004english", as TR_IN and TR_MARK_IN make it.
    static const char* InContext(const char* keyed);
};

#define TR(english) Translation::Of(english)
#define TR_IN(context, english) Translation::InContext(context "\004" english)
#define TR_MARK(english) english
// A printf format ("Coins: %d"): its translation must take the same arguments.
#define TR_FORMAT(english) english
#define TR_MARK_IN(context, english) context "\004" english
