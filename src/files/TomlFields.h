#pragma once
// The fields of one of the player's TOML files, taken one by one: each that is
// missing is left at the caller's default quietly, each that has the wrong type
// or an out-of-range value is reported (file and line) and left at the
// default, and every key nobody asked for is reported as unknown.
#include "files/PlayerFile.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string_view>

class TomlFields {
public:
    // Parses the text; a file that is not TOML is reported with the line of
    // the fault and marked unusable (set aside before it is saved over).
    TomlFields(std::string_view text, PlayerFile& file);
    ~TomlFields();

    void Int(std::string_view key, std::int64_t least, std::int64_t most, std::int64_t& value);
    void Int(std::string_view key, int least, int most, int& value);
    void Bool(std::string_view key, bool& value);
    // One of `words`; `value` becomes its index.
    void Word(std::string_view key, std::initializer_list<std::string_view> words, int& value);
    // A short code of letters, digits and "_-.@", such as a language's
    // ("pt_BR", "de_DE.UTF-8@euro"), or nothing.
    void Code(std::string_view key, std::string& value);
    // An offset date-time, as seconds since 1970 (UTC).
    void Time(std::string_view key, std::int64_t& value);
    // Reports every key not in `known`.
    void ReportUnknown(std::initializer_list<std::string_view> known);

private:
    // The parsed table, empty when the text was not TOML; toml++ stays inside the source file.
    struct Document;
    std::unique_ptr<Document> document;
    PlayerFile& file;
};
