// UTF-8 as the on-screen text reads it: characters out of valid sequences of
// every length, one U+FFFD for each maximal part of a broken one, and text
// cut by formatting trimmed back to whole characters.
#include "render/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A short name, so that the tables below stay readable.
constexpr char32_t R = Utf8::kReplacement;

} // namespace

TEST(Utf8, DecodesValidSequencesAndGivesOneMarkForEachMaximalPartOfABrokenOne)
{
    struct Case {
        const char* name;
        std::string bytes;
        std::u32string characters;
    };
    // A hex escape swallows every hex digit after it, so a letter that follows a byte must not be
    // one of a to f; hence z and Z. In the overlong E0 80 AF, 80 may not follow E0, so E0 is a
    // broken part by itself and the two stray bytes give a mark each, three in all.
    const Case cases[] = {
        {"ASCII", "Ab 1\n", U"Ab 1\n"},
        {"two bytes", "\xC3\xA9\xD0\x96", {0xE9, 0x416}},
        {"three bytes", "\xE2\x82\xAC", {0x20AC}},
        {"four bytes", "\xF0\x9F\x98\x80", {0x1F600}},
        {"the highest code", "\xF4\x8F\xBF\xBF", {0x10FFFF}},
        {"U+FFFD itself", "\xEF\xBF\xBD", {R}},
        {"a stray continuation byte", "a\x80z", {'a', R, 'z'}},
        {"bytes that never lead", "\xC0\xC1\xF5\xFF", {R, R, R, R}},
        {"the old high codes between letters", "a\xE9\xFFz", {'a', R, R, 'z'}},
        {"a lead byte at the end", "a\xC3", {'a', R}},
        {"a lead byte before ASCII", "\xC3z", {R, 'z'}},
        {"three bytes cut after two", "\xE2\x82", {R}},
        {"three bytes broken by ASCII", "\xE2\x82Z", {R, 'Z'}},
        {"four bytes cut after three", "\xF0\x9F\x98", {R}},
        {"four bytes broken by a new lead", "\xF0\x9F\xC3\xA9", {R, 0xE9}},
        {"overlong two bytes", "\xC0\xAF", {R, R}},
        {"overlong three bytes", "\xE0\x80\xAF", {R, R, R}},
        {"overlong four bytes", "\xF0\x80\x80\xAF", {R, R, R, R}},
        {"a surrogate", "\xED\xA0\x80", {R, R, R}},
        {"above U+10FFFF", "\xF4\x90\x80\x80", {R, R, R, R}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::Decode(c.bytes), c.characters);
    }
}

TEST(Utf8, EncodesWhatItDecodes)
{
    // Covers encoded lengths from one to four bytes, with the highest code as the last.
    for (const char32_t c : std::u32string{U'A', 0xE9, 0x416, 0x20AC, 0x1F600, 0x10FFFF}) {
        std::string bytes;
        Utf8::Append(bytes, c);
        EXPECT_EQ(Utf8::Decode(bytes), std::u32string(1, c)) << bytes;
    }
    std::string surrogate;
    // A surrogate has no UTF-8 form, so Append writes the three bytes of U+FFFD in its place.
    Utf8::Append(surrogate, 0xD800);
    EXPECT_EQ(surrogate, "\xEF\xBF\xBD");
}

TEST(Utf8, WholeCharactersDropsOnlyASequenceCutShortAtTheEnd)
{
    struct Case {
        std::string text;
        // Counted in bytes, not characters: an "a" and a two-byte letter make 3.
        size_t kept;
    };
    // A tail is dropped only if more bytes could still complete it. C3 at the end waits for one,
    // so 1 byte is kept; E0 80 can never become valid, so all 3 stay.
    const Case cases[] = {
        {"", 0},
        {"abc", 3},
        {"a\xC3\xA9", 3},
        {"a\xC3", 1},
        {"a\xE2\x82", 1},
        {"a\xF0\x9F\x98", 1},
        {"a\xF0\x9F\x98\x80", 5},
        // Broken already, not cut: kept as it is, to show as marks.
        {"a\xE2Z", 3},
        {"a\x80", 2},
        {"a\xC3\xA9\x80", 4},
        {"a\xE0\x80", 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8::WholeCharacters(c.text), c.kept) << testing::PrintToString(c.text);
}
