#pragma once
// The fields of one of the player's TOML files, taken one by one: each that is
// missing is left at the caller's default quietly, each that has the wrong type
// or an out-of-range value is reported (file and line) and left at the
// default, and every key nobody asked for is reported as unknown.
#include "files/PlayerFile.h"

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
    // A string that `fits` takes, described to the player as `what`.
    void Text(std::string_view key, bool (*fits)(std::string_view), std::string_view what, std::string& value);
    // An offset date-time, as seconds since 1970 (UTC).
    void Time(std::string_view key, std::int64_t& value);
    // Reports every key not in `known`.
    void ReportUnknown(std::initializer_list<std::string_view> known);
    // The texts of `key` in the table `table`, one text or a list of up to
    // `most` (an empty one too), and the line they are on; nothing when
    // missing, and reported when of another shape.
    std::optional<std::vector<std::string>> Strings(std::string_view table, std::string_view key, std::size_t most,
                                                    int& line);
    // The line of `key` in the table `table`, 0 when there is none.
    int LineIn(std::string_view table, std::string_view key) const;
    // Reports every key of the table `table` not in `known`, as `what` and
    // the key, or `table` itself when it is no table.
    void ReportUnknownIn(std::string_view table, const std::vector<std::string_view>& known, std::string_view what);

private:
    // The parsed table, empty when the text was not TOML; toml++ stays inside the source file.
    struct Document;
    std::unique_ptr<Document> document;
    PlayerFile& file;
};
