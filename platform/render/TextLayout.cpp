/*
 * Breaks text into lines and gives each line a box, measuring with the FontMetrics passed in.
 * Newlines split the text into paragraphs, those too wide are wrapped at blanks, and with Truncate
 * the lines beyond the height are dropped. Only then is the block placed, since its height depends
 * on how many lines are left. The overload for a Text element reads the settings from it and calls
 * the main one.
 */
#include "platform/render/TextLayout.h"

#include "platform/core/Object.h"

#include <algorithm>

namespace ws {

namespace {

// Greedy: a word joins the current line if the joined text still fits, otherwise it starts the
// next one. At width 50 with 10 a character, "ab cd ef" gives "ab cd" (50) and "ef".
void WrapParagraph(const FontMetrics& metrics, std::string_view font, int fontSize,
                   std::string_view paragraph, float maxWidth, std::vector<std::string>& lines) {
    std::string current;
    std::size_t start = 0;
    // start may equal the size, since a paragraph ending in a blank has one last empty word; the
    // final word sets start past the size and ends the loop.
    while (start <= paragraph.size()) {
        std::size_t end = paragraph.find(' ', start);
        if (end == std::string_view::npos)
            end = paragraph.size();
        const std::string_view word = paragraph.substr(start, end - start);
        if (current.empty()) {
            current.assign(word);
        } else {
            std::string candidate = current;
            candidate += ' ';
            candidate.append(word);
            if (metrics.LineWidth(font, fontSize, candidate) <= maxWidth) {
                current = std::move(candidate);
            } else {
                lines.push_back(std::move(current));
                current.assign(word);
            }
        }
        start = end + 1;
    }
    lines.push_back(std::move(current));
}

} // namespace

void LayOutText(const FontMetrics& metrics, std::string_view font, int fontSize, std::string_view text,
                TextAnchor alignment, HorizontalWrapMode horizontal, VerticalWrapMode vertical, Rect rect,
                std::vector<TextLine>& out) {
    out.clear();
    std::vector<std::string> lines;
    std::size_t start = 0;
    // Even empty text yields one line, so there is always a first line to place.
    while (true) {
        const std::size_t end = text.find('\n', start);
        const std::string_view paragraph =
            text.substr(start, end == std::string_view::npos ? text.size() - start : end - start);
        if (horizontal == HorizontalWrapMode::Wrap && metrics.LineWidth(font, fontSize, paragraph) > rect.w)
            WrapParagraph(metrics, font, fontSize, paragraph, rect.w, lines);
        else
            lines.emplace_back(paragraph);
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }

    const float lineHeight = metrics.LineHeight(font, fontSize);
    if (vertical == VerticalWrapMode::Truncate && lineHeight > 0) {
        // A little slack so that rounding does not drop a line that fits.
        const auto fitting = static_cast<std::size_t>(std::max(1.0f, (rect.h + 0.01f) / lineHeight));
        if (lines.size() > fitting)
            lines.resize(fitting);
    }

    // The anchor counts row by row, three to a row: 5 gives column 2 (right) and row 1 (middle).
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    // The upper edge of the first line, as y grows upward. With y = -50, h = 100 and a block 40
    // high, the middle row starts at 20 and ends at -20.
    float top = rect.y + rect.h;
    if (row == 1)
        top = rect.y + (rect.h + blockHeight) * 0.5f;
    else if (row == 2)
        top = rect.y + blockHeight;

    for (auto& line : lines) {
        const float width = metrics.LineWidth(font, fontSize, line);
        float x = rect.x;
        if (column == 1)
            x = rect.x + (rect.w - width) * 0.5f;
        else if (column == 2)
            x = rect.x + rect.w - width;
        out.push_back({std::move(line), Rect{x, top - lineHeight, width, lineHeight}});
        top -= lineHeight;
    }
}

void LayOutText(const FontMetrics& metrics, const Text& element, std::vector<TextLine>& out) {
    const Object* object = element.GetObject();
    const Rect rect = object ? object->Transform().GetLocalRect() : Rect{};
    LayOutText(metrics, element.font, element.fontSize, element.text, element.alignment,
               element.horizontalOverflow, element.verticalOverflow, rect, out);
}

} // namespace ws
