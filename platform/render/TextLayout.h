#pragma once

#include "platform/core/Math.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Text.h"

#include <string>
#include <string_view>
#include <vector>

namespace ws {

// One line of a laid-out text: its characters and the box it is drawn in,
// in the text's local units (relative to its pivot, y up).
struct TextLine {
    std::string text;
    Rect box;
};

// Lays a text out in its rectangle with the given metrics: line breaks,
// word wrapping when the horizontal overflow is Wrap (a word wider than the
// rectangle gets a line of its own), alignment, and with Truncate only the
// lines that fit in the rectangle's height (at least the first line, so a
// label in a box slightly too small for it still reads).
void LayOutText(const FontMetrics& metrics, std::string_view font, int fontSize, std::string_view text,
                TextAnchor alignment, HorizontalWrapMode horizontal, VerticalWrapMode vertical, Rect rect,
                std::vector<TextLine>& out);

// The same for a Text element in its own rectangle.
void LayOutText(const FontMetrics& metrics, const Text& element, std::vector<TextLine>& out);

} // namespace ws
