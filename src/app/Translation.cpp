/*
 * Looks up the game's text through gettext, with the language and catalogue folder in use held in
 * two function-local statics. Use fills them only once the locale has been accepted; while the
 * language is empty, both lookups hand back English without asking gettext. CatalogueFolder and
 * Catalogues find the folder and codes that Use takes. CharactersInUse parses the catalogue
 * itself, as gettext answers single lookups but does not list its texts, so its answer depends on
 * the last Use.
 */
#include "app/Translation.h"

#include "render/Utf8.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#ifndef RAINLAP_LOCALE_FROM_DATA
#define RAINLAP_LOCALE_FROM_DATA "../locale"
#endif

namespace fs = std::filesystem;

namespace {

std::string& CurrentLanguage()
{
    static std::string language;
    return language;
}

fs::path& CurrentFolder()
{
    static fs::path folder;
    return folder;
}

fs::path CatalogueFile(const fs::path& folder, const std::string& language)
{
    return folder / language / "LC_MESSAGES" / (std::string(Translation::kDomain) + ".mo");
}

// The translated texts of a compiled catalogue, the header's left out; none
// when the file is not one. The format is GNU gettext's: a header of 32-bit
// words in the file's byte order, then tables of (length, offset) pairs.
std::vector<std::string> TranslatedTexts(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A word that would run past the end reads as 0, so a cut-off table needs no check by the
    // caller. The copy is there because an offset from the file need not be aligned.
    const auto word = [&](size_t at, bool swap) -> std::uint32_t {
        std::uint32_t value = 0;
        if (at + 4 > bytes.size())
            return 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return swap ? __builtin_bswap32(value) : value;
    };
    if (bytes.size() < 28 || (word(0, false) != 0x950412de && word(0, true) != 0x950412de))
        return {};
    const bool swap = word(0, false) != 0x950412de;
    const std::uint32_t count = word(8, swap), originals = word(12, swap), translations = word(16, swap);
    std::vector<std::string> texts;
    // An entry takes 8 bytes in each table, so a file of 80 bytes is walked for at most 10
    // entries, whatever count a damaged header claims.
    for (std::uint32_t i = 0; i < count && i < bytes.size() / 8; ++i) {
        const std::uint32_t idLength = word(originals + 8 * i, swap);
        const std::uint32_t length = word(translations + 8 * i, swap), at = word(translations + 8 * i + 4, swap);
        // The header is the entry with the empty id. The length is compared with what remains
        // after `at`, because adding two 32-bit values could wrap: of 100 bytes, at 90 leaves room
        // for 10.
        if (idLength == 0 || at > bytes.size() || length > bytes.size() - at)
            continue;
        texts.emplace_back(bytes.data() + at, length);
    }
    return texts;
}

} // namespace

fs::path Translation::CatalogueFolder()
{
    std::error_code error;
    for (const fs::path& folder : {fs::path("locale"), fs::path(RAINLAP_LOCALE_FROM_DATA)}) {
        // The first folder found wins, and is made absolute so that it still holds if the working
        // folder changes.
        if (fs::is_directory(folder, error))
            return fs::absolute(folder, error);
    }
    return {};
}

std::vector<std::string> Translation::Catalogues(const fs::path& folder)
{
    std::vector<std::string> codes;
    std::error_code error;
    if (folder.empty())
        return codes;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string code = entry.path().filename().string();
        if (fs::is_regular_file(CatalogueFile(folder, code), error))
            codes.push_back(code);
    }
    std::sort(codes.begin(), codes.end());
    return codes;
}

bool Translation::Use(const std::string& language, const fs::path& folder)
{
    // Back through C: setlocale to another name is what makes gettext drop
    // what it looked up in the language before, and C is English again.
    if (!CurrentLanguage().empty() || !language.empty())
        std::setlocale(LC_MESSAGES, "C");
    // Cleared before the new locale is tried, so a failure below leaves English in use.
    CurrentLanguage().clear();
    if (language.empty())
        return true;
    if (!std::setlocale(LC_MESSAGES, "C.UTF-8"))
        return false;
    setenv("LANGUAGE", language.c_str(), 1);
    bindtextdomain(kDomain, folder.c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    CurrentLanguage() = language;
    CurrentFolder() = folder;
    return true;
}

const std::string& Translation::Language() { return CurrentLanguage(); }

std::u32string Translation::CharactersInUse()
{
    std::u32string characters;
    if (CurrentLanguage().empty())
        return characters;
    for (const std::string& text : TranslatedTexts(CatalogueFile(CurrentFolder(), CurrentLanguage()))) {
        for (const char32_t c : Utf8::Decode(text))
            if (c >= 0x80)
                characters += c;
    }
    std::sort(characters.begin(), characters.end());
    // unique drops only neighbouring repeats, so the sort must come first: "éüé" becomes "ééü",
    // then "éü".
    characters.erase(std::unique(characters.begin(), characters.end()), characters.end());
    return characters;
}

const char* Translation::Of(const char* english)
{
    return CurrentLanguage().empty() ? english : dgettext(kDomain, english);
}

const char* Translation::InContext(const char* keyed)
{
    const char* english = std::strchr(keyed, '\004');
    english = english ? english + 1 : keyed;
    if (CurrentLanguage().empty())
        return english;
    // gettext returns the very pointer it was given when it has no translation, so comparing
    // addresses is enough. Without this the player would see the context too: "menu\004Start" must
    // come out as "Start".
    const char* translated = dgettext(kDomain, keyed);
    return translated == keyed ? english : translated;
}
