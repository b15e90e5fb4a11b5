#pragma once

#include "platform/render/FontLibrary.h"
#include "platform/ui/FontMetrics.h"

#include <string>
#include <unordered_map>

namespace ws {

// Text metrics from the fonts the renderer draws with. Widths are measured
// once at a large reference size without hinting and scaled to the asked
// size, so they grow in proportion with the font size; the renderer draws
// each line exactly as wide as measured here.
class TtfFontMetrics final : public FontMetrics {
public:
    static constexpr int ReferenceSize = 128;

    explicit TtfFontMetrics(FontLibrary& fonts) : library(&fonts) {}

    float LineWidth(std::string_view font, int fontSize, std::string_view line) const override;
    float LineHeight(std::string_view font, int fontSize) const override;
    // Height of a drawn line's glyph box (ascent to descent), per unit of font size.
    float GlyphBoxHeightPerSize(std::string_view font) const;

private:
    TTF_Font* ReferenceFont(std::string_view font) const;

    FontLibrary* library;
    // Reference widths by font name and line; cleared when it grows large.
    mutable std::unordered_map<std::string, int> widths;
    mutable std::string keyBuffer;
};

} // namespace ws
