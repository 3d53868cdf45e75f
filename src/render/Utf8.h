#pragma once
// UTF-8 text taken apart into characters, as the on-screen text reads it.
// Bytes that are not UTF-8 never vanish: each maximal part of a broken
// sequence (a stray continuation byte, a lead byte without all its
// continuation bytes, an overlong form, a surrogate, a code above U+10FFFF)
// stands for one U+FFFD, as Unicode recommends, so what follows it reads as
// it would alone.
#include <cstddef>
#include <string>
#include <string_view>

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // The character that starts at text[at] (at < text.size()); moves `at` past it.
    static char32_t Next(std::string_view text, size_t& at)
    {
        const auto lead = static_cast<unsigned char>(text[at]);
        if (lead < 0x80) {
            ++at;
            return lead;
        }
        return NextBeyondAscii(text, at);
    }
    static std::u32string Decode(std::string_view text);
    static void Append(std::string& text, char32_t character);
    // How much of `text` is left when a sequence cut short at its very end is
    // dropped: where formatted text was cut, so the cut leaves no broken character.
    static size_t WholeCharacters(std::string_view text);

private:
    static char32_t NextBeyondAscii(std::string_view text, size_t& at);
};
