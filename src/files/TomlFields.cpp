#include "files/TomlFields.h"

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
    return value >= least && value <= most ? "; using " + std::to_string(value) : "; left out";
}

// toml++ 3.3's test for non-ASCII white space, which its parser asks of
// every character it passes, runs into undefined behaviour (an "unreachable"
// branch) for some code points below U+FEFF: those of the 1018-wide blocks its
// table neither rules out nor lists, among them most of Latin-1 and Cyrillic.
// This mirrors that table, so no such text is handed to it.
bool TripsTheReader(unsigned codePoint)
{
    if (codePoint < 0xA0u || codePoint > 0xFEFFu)
        return false;
    const unsigned block = (codePoint - 0xA0u) / 0x3FAu;
    if (((std::uint64_t{1} << block) & 0x7FFFFFFFFFFFF75Eull) != 0)
        return false;
    if (codePoint == 0xA0u || codePoint == 0x3000u || codePoint == 0xFEFFu)
        return false;
    return block != 0x05 && block != 0x07;
}

// The text with every character that trips the reader replaced by '?'. The
// game's own keys and values are ASCII, so this changes only comments and
// values that would be refused anyway, and no line numbers.
std::string WithoutTrippingCharacters(std::string_view text)
{
    std::string safe(text);
    for (size_t i = 0; i < safe.size(); ++i) {
        const auto lead = static_cast<unsigned char>(safe[i]);
        const auto next = [&](size_t k) { return static_cast<unsigned char>(safe[i + k]) & 0x3Fu; };
        unsigned codePoint = 0;
        size_t length = 1;
        if ((lead & 0xE0u) == 0xC0u && i + 1 < safe.size()) {
            codePoint = ((lead & 0x1Fu) << 6) | next(1);
            length = 2;
        } else if ((lead & 0xF0u) == 0xE0u && i + 2 < safe.size()) {
            codePoint = ((lead & 0x0Fu) << 12) | (next(1) << 6) | next(2);
            length = 3;
        }
        if (TripsTheReader(codePoint))
            safe.replace(i, length, "?");
    }
    return safe;
}

} // namespace

TomlFields::TomlFields(std::string_view text, PlayerFile& file) : document(std::make_unique<Document>()), file(file)
{
    try {
        document->table = toml::parse(WithoutTrippingCharacters(text), file.Path().string());
    } catch (const toml::parse_error& error) {
        file.Report(static_cast<int>(error.source().begin.line),
                    std::string(error.description()) + "; the whole file is unusable, using the defaults");
        file.MarkUnusable();
    }
}

TomlFields::~TomlFields() = default;

void TomlFields::Int(std::string_view key, std::int64_t least, std::int64_t most, std::int64_t& value)
{
    const toml::node* node = document->table.get(key);
    if (!node)
        return;
    const std::optional<std::int64_t> read = node->value_exact<std::int64_t>();
    if (!read) {
        file.Report(LineOf(*node), Quoted(key) + " should be a whole number" + Fallback(value, least, most));
        return;
    }
    if (*read < least || *read > most) {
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

void TomlFields::Code(std::string_view key, std::string& value)
{
    const toml::node* node = document->table.get(key);
    if (!node)
        return;
    constexpr size_t kLongest = 32;
    const auto inCode = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || std::strchr("_-.@", c); };
    const std::optional<std::string_view> read = node->value_exact<std::string_view>();
    if (read && read->size() <= kLongest && std::all_of(read->begin(), read->end(), inCode)) {
        value = *read;
        return;
    }
    file.Report(LineOf(*node),
                Quoted(key) + " should be a code such as \"de\" (letters, digits and _-.@); using \"" + value + "\"");
}

void TomlFields::Time(std::string_view key, std::int64_t& value)
{
    const toml::node* node = document->table.get(key);
    if (!node)
        return;
    const std::optional<toml::date_time> read = node->value_exact<toml::date_time>();
    if (!read || !read->offset) {
        file.Report(LineOf(*node), Quoted(key) + " should be a date and time with its offset; left unknown");
        return;
    }
    std::tm parts{};
    parts.tm_year = read->date.year - 1900;
    parts.tm_mon = read->date.month - 1;
    parts.tm_mday = read->date.day;
    parts.tm_hour = read->time.hour;
    parts.tm_min = read->time.minute;
    parts.tm_sec = read->time.second;
    value = static_cast<std::int64_t>(timegm(&parts)) - std::int64_t{read->offset->minutes} * 60;
}

void TomlFields::ReportUnknown(std::initializer_list<std::string_view> known)
{
    for (const auto& [key, node] : document->table) {
        bool isKnown = false;
        for (std::string_view name : known)
            isKnown = isKnown || key.str() == name;
        if (!isKnown)
            file.Report(LineOf(node), "unknown key " + Quoted(key.str()) + " left out");
    }
}
