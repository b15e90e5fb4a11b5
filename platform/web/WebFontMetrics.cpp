/*
 * Answers layout's questions about text size from two caches, asking the page only on a miss.
 */
#include "platform/web/WebFontMetrics.h"

#include "platform/web/PageBridge.h"

namespace ws {

float WebFontMetrics::LineWidth(std::string_view font, int fontSize, std::string_view line) const {
    if (line.empty() || fontSize <= 0)
        return 0;
    // The line break keeps font and text apart: without it "A" with "BC" and "AB" with "C" would
    // share an entry.
    key.assign(font);
    key += '\n';
    key.append(line);
    auto found = widths.find(key);
    if (found == widths.end()) {
        if (widths.size() >= MaxRememberedWidths)
            widths.clear();
        // A string_view need not end in a zero, which the page call relies on.
        const std::string fontName(font);
        const std::string text(line);
        const auto width =
            static_cast<float>(page::MeasureLine(fontName.c_str(), ReferenceSize, text.c_str()));
        found = widths.emplace(key, width).first;
    }
    return found->second * static_cast<float>(fontSize) / static_cast<float>(ReferenceSize);
}

float WebFontMetrics::LineHeight(std::string_view font, int fontSize) const {
    auto found = spacings.find(font);
    if (found == spacings.end()) {
        const std::string fontName(font);
        found =
            spacings.emplace(fontName, static_cast<float>(page::LineSpacingPerSize(fontName.c_str()))).first;
    }
    return found->second * static_cast<float>(fontSize);
}

} // namespace ws
