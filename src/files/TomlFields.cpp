/*
 * Parses a TOML text once and then hands out its fields by key, checking type and range. The
 * caller's variable holds the default on entry and is overwritten only by a usable value, so its
 * old contents can be named in the report. When parsing fails the table stays empty, and each
 * later lookup finds nothing and keeps its default without a second report. Unknown keys are found
 * by comparing the table with the list the caller passes, which must therefore match the fields it
 * reads.
 */
#include "files/TomlFields.h"

#include "track/SafeTomlText.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <limits>
#include <string>

struct TomlFields::Document {
    toml::table table;
};

namespace {

int LineOf(const toml::node& node)
{
    return static_cast<int>(node.source().begin.line);
}

std::string Quoted(std::string_view key)
{
    return "'" + std::string(key) + "'";
}

// What stands instead of a value that could not be used: the default, or
// nothing where the default is no value at all.
std::string Fallback(std::int64_t value, std::int64_t least, std::int64_t most)
{
    // A default outside the range means no value: with 0 as the least, a default of -1 gives ";
    // left out", while 0 gives "; using 0".
    return value >= least && value <= most ? "; using " + std::to_string(value) : "; left out";
}

// Looks at one level only: a nested table counts as a single key, so its name must be in known
// too, and its contents need a call of their own.
void ReportUnknownKeys(const toml::table& table, const std::vector<std::string_view>& known, std::string_view what,
                       PlayerFile& file)
{
    for (const auto& [key, node] : table) {
        if (std::find(known.begin(), known.end(), key.str()) == known.end())
            file.Report(LineOf(node), std::string(what) + Quoted(key.str()) + " left out");
    }
}

} // namespace

TomlFields::TomlFields(std::string_view text, PlayerFile& file) : document(std::make_unique<Document>()), file(file)
{
    try {
        // The path goes to the parser as the name of the source. The assignment happens only when
        // parsing succeeds, so an error leaves the empty table.
        document->table = toml::parse(SafeTomlText(text), file.Path().string());
    } catch (const toml::parse_error& error) {
        file.Report(static_cast<int>(error.source().begin.line),
                    std::string(error.description()) + "; the whole file is unusable, using the defaults");
        file.MarkUnusable();
    }
}

// Defined here because the unique_ptr can only delete a Document where that type is complete.
TomlFields::~TomlFields() = default;

void TomlFields::Int(std::string_view key, std::int64_t least, std::int64_t most, std::int64_t& value)
{
    const toml::node* node = document->table.get(key);
    if (!node)
        return;
    // value_exact converts nothing, so 3.0 or "3" is reported and not taken as 3.
    const std::optional<std::int64_t> read = node->value_exact<std::int64_t>();
    if (!read) {
        file.Report(LineOf(*node), Quoted(key) + " should be a whole number" + Fallback(value, least, most));
        return;
    }
    if (*read < least || *read > most) {
        // With the largest 64-bit number as the upper bound, only the lower one can be missed, so
        // -3 reads "is -3, below 0" and not as a range with a huge end.
        const std::string range = most == std::numeric_limits<std::int64_t>::max()
                                      ? "below " + std::to_string(least)
                                      : "not " + std::to_string(least) + " to " + std::to_string(most);
        file.Report(LineOf(*node), Quoted(key) + " is " + std::to_string(*read) + ", " + range + Fallback(value, least, most));
        return;
    }
    value = *read;
}

void TomlFields::Int(std::string_view key, int least, int most, int& value)
{
    // Passes through the 64-bit overload, so that a number too large for an int is reported and
    // not cut short. The cast back loses nothing: wide is either the old value or within two int
    // bounds.
    std::int64_t wide = value;
    Int(key, std::int64_t{least}, std::int64_t{most}, wide);
    value = static_cast<int>(wide);
}

void TomlFields::Bool(std::string_view key, bool& value)
{
    const toml::node* node = document->table.get(key);
    if (!node)
        return;
    if (const std::optional<bool> read = node->value_exact<bool>())
        value = *read;
    else
        file.Report(LineOf(*node), Quoted(key) + " should be true or false; using " + (value ? "true" : "false"));
}

// The value must already be a valid index into words, since the report looks up the default word
// with it. The list of choices is built while searching: for low and high it reads "low" or
// "high". A value that is no string matches nothing and ends in the same report.
void TomlFields::Word(std::string_view key, std::initializer_list<std::string_view> words, int& value)
{
    const toml::node* node = document->table.get(key);
    if (!node)
        return;
    const std::optional<std::string_view> read = node->value_exact<std::string_view>();
    int index = 0;
    std::string choices;
    for (std::string_view word : words) {
        if (read && *read == word) {
            value = index;
            return;
        }
        choices += (index == 0 ? "\"" : " or \"") + std::string(word) + "\"";
        ++index;
    }
    file.Report(LineOf(*node), Quoted(key) + " should be " + choices + "; using \"" +
                                   std::string(*(words.begin() + value)) + "\"");
}

void TomlFields::Text(std::string_view key, bool (*fits)(std::string_view), std::string_view what,
                      std::string& value)
{
    const toml::node* node = document->table.get(key);
    if (!node)
        return;
    const std::optional<std::string_view> read = node->value_exact<std::string_view>();
    // The check runs only on a real string. The view points into the parsed document, and the
    // assignment copies it out.
    if (read && fits(*read))
        value = *read;
    else
        file.Report(LineOf(*node), Quoted(key) + " should be " + std::string(what) + "; using \"" + value + "\"");
}

void TomlFields::Time(std::string_view key, std::int64_t& value)
{
    const toml::node* node = document->table.get(key);
    if (!node)
        return;
    const std::optional<toml::date_time> read = node->value_exact<toml::date_time>();
    // A time without an offset names no single moment, so it is refused; a Z counts as an offset
    // of 0.
    if (!read || !read->offset) {
        file.Report(LineOf(*node), Quoted(key) + " should be a date and time with its offset; left unknown");
        return;
    }
    std::tm parts{};
    // std::tm counts years from 1900 and months from 0, where TOML has January as 1.
    parts.tm_year = read->date.year - 1900;
    parts.tm_mon = read->date.month - 1;
    parts.tm_mday = read->date.day;
    parts.tm_hour = read->time.hour;
    parts.tm_min = read->time.minute;
    parts.tm_sec = read->time.second;
    // timegm reads the parts as if they were UTC, and the offset is then taken away: 12:00 at
    // +02:00 has 120 minutes, so 7200 seconds come off and 10:00 UTC is left. Fractions of a
    // second are dropped.
    value = static_cast<std::int64_t>(timegm(&parts)) - std::int64_t{read->offset->minutes} * 60;
}

void TomlFields::ReportUnknown(std::initializer_list<std::string_view> known)
{
    ReportUnknownKeys(document->table, std::vector<std::string_view>(known), "unknown key ", file);
}

std::optional<std::vector<std::string>> TomlFields::Strings(std::string_view table, std::string_view key,
                                                            std::size_t most, int& line)
{
    // Null both when the table is missing and when the name holds something else; that second case
    // is reported by ReportUnknownIn, not here.
    const toml::table* within = document->table.get_as<toml::table>(table);
    const toml::node* node = within ? within->get(key) : nullptr;
    if (!node)
        return std::nullopt;
    // Set before the shape is checked, so the caller has the line even when the value is refused;
    // a missing key leaves it alone.
    line = LineOf(*node);
    std::vector<std::string> strings;
    if (const std::optional<std::string_view> one = node->value_exact<std::string_view>())
        strings.emplace_back(*one);
    else if (const toml::array* many = node->as_array()) {
        for (const toml::node& item : *many) {
            if (const std::optional<std::string_view> text = item.value_exact<std::string_view>())
                strings.emplace_back(*text);
        }
        // Items that are not texts were skipped above, so a shorter result gives them away: a text
        // and a number make 1 against 2, and the whole list is refused rather than taken in part.
        if (strings.size() != many->size())
            strings.clear();
    }
    // An empty list is the caller's to take (for nothing at all); an empty text or a list of others is not.
    const bool emptyList = strings.empty() && node->as_array() && node->as_array()->empty();
    if ((strings.empty() && !emptyList) || strings.size() > most) {
        const std::string shape =
            most == 1 ? "a text or []" : "a text or a list of up to " + std::to_string(most) + " texts";
        file.Report(line, Quoted(key) + " should be " + shape + "; using the default");
        return std::nullopt;
    }
    return strings;
}

int TomlFields::LineIn(std::string_view table, std::string_view key) const
{
    const toml::table* within = document->table.get_as<toml::table>(table);
    const toml::node* node = within ? within->get(key) : nullptr;
    return node ? LineOf(*node) : 0;
}

void TomlFields::ReportUnknownIn(std::string_view table, const std::vector<std::string_view>& known,
                                 std::string_view what)
{
    const toml::node* node = document->table.get(table);
    // A missing table is no fault and is passed over quietly.
    if (node && !node->is_table())
        file.Report(LineOf(*node), Quoted(table) + " should be a table; using the defaults");
    else if (node)
        ReportUnknownKeys(*node->as_table(), known, what, file);
}
