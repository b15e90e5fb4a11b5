#pragma once

namespace ws {

// The kind of screen a design is made for, chosen from the screen's shape
// and its size in CSS pixels (device pixels divided by the pixel ratio): a
// screen higher than wide is upright, and one whose short side is under
// PhoneShortSide CSS pixels is a phone.
enum class LayoutClass {
    LandscapeTablet,
    LandscapePhone,
    PortraitTablet,
    PortraitPhone,
};

inline constexpr int LayoutClassCount = 4;
// CSS pixels: a short side below this is a phone's.
inline constexpr float PhoneShortSide = 600;

LayoutClass LayoutClassFor(int width, int height, float pixelRatio);

constexpr bool IsPortrait(LayoutClass c) {
    return c == LayoutClass::PortraitTablet || c == LayoutClass::PortraitPhone;
}
constexpr bool IsPhone(LayoutClass c) {
    return c == LayoutClass::LandscapePhone || c == LayoutClass::PortraitPhone;
}
constexpr int IndexOf(LayoutClass c) {
    return static_cast<int>(c);
}

// "landscape tablet", "portrait phone", ...
const char* LayoutClassName(LayoutClass c);

} // namespace ws
