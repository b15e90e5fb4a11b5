#pragma once

#include <string_view>

namespace ws {

// Measures text for layout. The renderer installs one that knows the real
// fonts; until then (and in headless runs) HeadlessFontMetrics applies.
// Sizes and widths are in the text's own local units: a text of font size
// 40 on a design-unit layer measures in design units.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    // Width of one line (no line breaks in it) set in `font` at `fontSize`.
    virtual float LineWidth(std::string_view font, int fontSize, std::string_view line) const = 0;
    // Distance between the baselines of two lines.
    virtual float LineHeight(std::string_view font, int fontSize) const = 0;

    // The metrics in use. Never null.
    static const FontMetrics& Current();
    // Installs `metrics` (not owned; it must outlive its use); null brings
    // back the headless default.
    static void SetCurrent(const FontMetrics* metrics);
};

} // namespace ws
