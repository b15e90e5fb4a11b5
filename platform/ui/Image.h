#pragma once

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace ws {

// A picture stretched over its object's rectangle, tinted by `color`.
class Image final : public Graphic {
public:
    Image() = default;
    Image(const Image&) = default;
    WS_COMPONENT_COPYABLE(Image)

    Sprite sprite;
    // Keep the picture's own proportions inside the rectangle.
    bool preserveAspect = false;

    // A picture shown in place of `sprite` while set; buttons use it for
    // their pressed, highlighted, selected and disabled looks.
    Sprite overrideSprite;

    // What the renderer draws: the override when set, else `sprite`.
    const Sprite& GetActiveSprite() const { return overrideSprite.IsEmpty() ? sprite : overrideSprite; }
};

} // namespace ws
