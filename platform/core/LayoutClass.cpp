/*
 * Sorts a screen into one of four classes by shape and short side, and names the classes. For
 * example, 1170 by 2532 at ratio 3 has a short side of 390, so it is a portrait phone.
 */
#include "platform/core/LayoutClass.h"

#include <algorithm>

namespace ws {

LayoutClass LayoutClassFor(int width, int height, float pixelRatio) {
    // Zero, negative and NaN ratios all count as 1.
    const float ratio = pixelRatio > 0 ? pixelRatio : 1;
    // A square screen is landscape.
    const bool portrait = height > width;
    const bool phone = static_cast<float>(std::min(width, height)) / ratio < PhoneShortSide;
    if (portrait)
        return phone ? LayoutClass::PortraitPhone : LayoutClass::PortraitTablet;
    return phone ? LayoutClass::LandscapePhone : LayoutClass::LandscapeTablet;
}

const char* LayoutClassName(LayoutClass c) {
    switch (c) {
    case LayoutClass::LandscapeTablet:
        return "landscape tablet";
    case LayoutClass::LandscapePhone:
        return "landscape phone";
    case LayoutClass::PortraitTablet:
        return "portrait tablet";
    case LayoutClass::PortraitPhone:
        return "portrait phone";
    }
    return "landscape tablet";
}

} // namespace ws
