/*
 * Measures a text's unwrapped size with the current FontMetrics, breaking lines only at '\n'.
 */
#include "platform/ui/Text.h"

#include "platform/ui/FontMetrics.h"

#include <algorithm>
#include <string_view>

namespace ws {

float Text::GetPreferredWidth() const {
    const FontMetrics& metrics = FontMetrics::Current();
    const std::string_view all = text;
    float widest = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = all.find('\n', start);
        const std::string_view line =
            all.substr(start, end == std::string_view::npos ? all.size() - start : end - start);
        widest = std::max(widest, metrics.LineWidth(font, fontSize, line));
        if (end == std::string_view::npos)
            break;
        // After a trailing break start equals the size; find then gives npos and the empty last
        // line ends the loop.
        start = end + 1;
    }
    return widest;
}

float Text::GetPreferredHeight() const {
    // Breaks plus one: "a\nb\n" counts as three lines.
    const float lines = static_cast<float>(std::count(text.begin(), text.end(), '\n') + 1);
    return lines * FontMetrics::Current().LineHeight(font, fontSize);
}

} // namespace ws
