#pragma once

// The screen shapes every screen is checked at, and the sizes a child can
// use: touch targets, tiles that are dragged, and text, in CSS pixels.

#include "platform/core/LayoutClass.h"

#include <string>

namespace shapes {

struct Shape {
    int width;
    int height;
    double ratio;
};

// Phones and tablets sideways and upright, a 21:9 monitor and the 4:3 design.
inline constexpr Shape TheShapes[] = {
    {1334, 750, 2},  {750, 1334, 2}, {2340, 1080, 3}, {1080, 2340, 3},
    {1536, 2048, 2}, {768, 1024, 1}, {2560, 1080, 1}, {2048, 1536, 1},
};

inline std::string NameOf(const Shape& s) {
    return std::to_string(s.width) + "x" + std::to_string(s.height) + "@" +
           std::to_string(static_cast<int>(s.ratio));
}

inline ws::LayoutClass ClassOf(const Shape& s) {
    return ws::LayoutClassFor(s.width, s.height, static_cast<float>(s.ratio));
}

// CSS pixels: the shorter side of a touch target, of a tile that is
// dragged, and the em size of words and of other text.
inline constexpr float MinTarget = 48;
inline constexpr float MinDraggedTile = 56;
inline constexpr float MinWord = 22;
inline constexpr float MinLabel = 16;

} // namespace shapes
