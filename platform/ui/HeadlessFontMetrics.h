#pragma once

#include "platform/ui/FontMetrics.h"

namespace ws {

// Deterministic metrics for runs without fonts: every character (a UTF-8
// code point) is half the font size wide, whatever the font, and lines are
// 1.2 times the font size apart. Tests and headless layouts rely on these
// exact figures.
class HeadlessFontMetrics final : public FontMetrics {
public:
    static constexpr float CharacterWidthPerSize = 0.5f;
    static constexpr float LineHeightPerSize = 1.2f;

    float LineWidth(std::string_view font, int fontSize, std::string_view line) const override;
    float LineHeight(std::string_view font, int fontSize) const override;
};

} // namespace ws
