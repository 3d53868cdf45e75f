#include "track/SafeTomlText.h"

#include <cstdint>
#include <cstdio>

namespace {

// This mirrors toml++'s table of white space, so no such character is handed to it.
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

} // namespace

std::string SafeTomlText(std::string_view text)
{
    std::string safe;
    safe.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const auto next = [&](size_t k) { return static_cast<unsigned char>(text[i + k]) & 0x3Fu; };
        // A byte that does not continue a character (a line break among them)
        // is never taken into one: toml++ refuses the broken character itself.
        const auto continues = [&](size_t k) {
            return i + k < text.size() && (static_cast<unsigned char>(text[i + k]) & 0xC0u) == 0x80u;
        };
        unsigned codePoint = 0;
        size_t length = 1;
        if ((lead & 0xE0u) == 0xC0u && continues(1)) {
            codePoint = ((lead & 0x1Fu) << 6) | next(1);
            length = 2;
        } else if ((lead & 0xF0u) == 0xE0u && continues(1) && continues(2)) {
            codePoint = ((lead & 0x0Fu) << 12) | (next(1) << 6) | next(2);
            length = 3;
        }
        if (TripsTheReader(codePoint)) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", codePoint);
            safe += escape;
            i += length;
        } else {
            safe += text[i];
            ++i;
        }
    }
    return safe;
}
