#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace ws {

// Where the text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Lines longer than the rectangle: wrapped at word breaks, or left to run past its sides.
enum class HorizontalWrapMode { Wrap, Overflow };
// Lines below the rectangle: cut off, or left to run past its bottom.
enum class VerticalWrapMode { Truncate, Overflow };

// A string drawn in its object's rectangle.
class Text final : public Graphic {
public:
    Text() { color = Color::Rgb255(50, 50, 50); }
    Text(const Text&) = default;
    WS_COMPONENT_COPYABLE(Text)

    std::string text;
    // A font resource name (the renderer resolves it); empty: the default font.
    std::string font;
    // In the text's local units (design units on a design-unit layer).
    int fontSize = 14;
    // The drawing material, named after the font it comes from; empty: the
    // material of `font` itself.
    std::string material;
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
    VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;

    // Width of the text set on one line, unwrapped, in local units, from the
    // current FontMetrics. A text with line breaks measures its widest line.
    float GetPreferredWidth() const;
    // Height of all its lines (one line for an empty text), unwrapped.
    float GetPreferredHeight() const;
};

} // namespace ws
