#include "platform/ui/HeadlessFontMetrics.h"

#include <cstddef>

namespace ws {

float HeadlessFontMetrics::LineWidth(std::string_view, int fontSize, std::string_view line) const {
    std::size_t codePoints = 0;
    for (const char c : line)
        // Continuation bytes of UTF-8 (10xxxxxx) do not start a character.
        if ((static_cast<unsigned char>(c) & 0xC0u) != 0x80u)
            ++codePoints;
    return static_cast<float>(codePoints) * CharacterWidthPerSize * static_cast<float>(fontSize);
}

float HeadlessFontMetrics::LineHeight(std::string_view, int fontSize) const {
    return LineHeightPerSize * static_cast<float>(fontSize);
}

} // namespace ws
