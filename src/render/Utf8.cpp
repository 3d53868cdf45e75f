#include "render/Utf8.h"

namespace {

// The continuation bytes a lead byte takes, and the range its first
// continuation byte must lie in (narrower than 80..BF where that rules out
// overlong forms, surrogates and codes above U+10FFFF); 0 continuations for a
// byte that cannot lead.
struct Lead {
    int continuations;
    unsigned char low, high;
};

Lead LeadOf(unsigned char byte)
{
    if (byte >= 0xC2 && byte <= 0xDF)
        return {1, 0x80, 0xBF};
    if (byte == 0xE0)
        return {2, 0xA0, 0xBF};
    if (byte == 0xED)
        return {2, 0x80, 0x9F};
    if (byte >= 0xE1 && byte <= 0xEF)
        return {2, 0x80, 0xBF};
    if (byte == 0xF0)
        return {3, 0x90, 0xBF};
    if (byte >= 0xF1 && byte <= 0xF3)
        return {3, 0x80, 0xBF};
    if (byte == 0xF4)
        return {3, 0x80, 0x8F};
    return {0, 0, 0};
}

} // namespace

char32_t Utf8::NextBeyondAscii(std::string_view text, size_t& at)
{
    const auto lead = static_cast<unsigned char>(text[at++]);
    const Lead shape = LeadOf(lead);
    if (shape.continuations == 0)
        return kReplacement;
    char32_t character = lead & (0x3F >> shape.continuations);
    for (int i = 0; i < shape.continuations; ++i) {
        if (at >= text.size())
            return kReplacement;
        const auto byte = static_cast<unsigned char>(text[at]);
        const unsigned char low = i == 0 ? shape.low : 0x80;
        const unsigned char high = i == 0 ? shape.high : 0xBF;
        // The byte that breaks the sequence is not part of it: it starts what comes next.
        if (byte < low || byte > high)
            return kReplacement;
        character = (character << 6) | (byte & 0x3F);
        ++at;
    }
    return character;
}

std::u32string Utf8::Decode(std::string_view text)
{
    std::u32string characters;
    for (size_t at = 0; at < text.size();)
        characters.push_back(Next(text, at));
    return characters;
}

void Utf8::Append(std::string& text, char32_t character)
{
    if (character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF))
        character = kReplacement;
    if (character < 0x80) {
        text += static_cast<char>(character);
        return;
    }
    const int continuations = character < 0x800 ? 1 : character < 0x10000 ? 2 : 3;
    static constexpr unsigned char kLeadBits[] = {0, 0xC0, 0xE0, 0xF0};
    text += static_cast<char>(kLeadBits[continuations] | (character >> (6 * continuations)));
    for (int i = continuations - 1; i >= 0; --i)
        text += static_cast<char>(0x80 | ((character >> (6 * i)) & 0x3F));
}

size_t Utf8::WholeCharacters(std::string_view text)
{
    // A sequence has at most four bytes, so its lead is among the last four.
    for (size_t back = 1; back <= 4 && back <= text.size(); ++back) {
        const auto byte = static_cast<unsigned char>(text[text.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        const Lead shape = LeadOf(byte);
        const size_t start = text.size() - back;
        if (shape.continuations == 0 || static_cast<size_t>(shape.continuations) < back)
            return text.size();
        // Whole only if what is there decodes as far as it goes.
        size_t at = start;
        Next(text, at);
        return at == text.size() ? start : text.size();
    }
    return text.size();
}
