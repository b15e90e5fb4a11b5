#pragma once

#include "platform/ui/FontMetrics.h"

#include <map>
#include <string>

namespace ws {

// Text measured by the page's canvas in the fonts it draws with (Andika,
// loaded before the first screen), so layout wraps and centres text as it
// is drawn. Widths are asked for once per font and line and kept.
class WebFontMetrics final : public FontMetrics {
public:
    float LineWidth(std::string_view font, int fontSize, std::string_view line) const override;
    float LineHeight(std::string_view font, int fontSize) const override;

private:
    // Widths at ReferenceSize; advances scale in proportion with the size.
    static constexpr int ReferenceSize = 100;
    static constexpr std::size_t MaxRememberedWidths = 8192;

    mutable std::map<std::string, float, std::less<>> widths;
    mutable std::map<std::string, float, std::less<>> spacings;
    mutable std::string key;
};

} // namespace ws
