#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace ws {

// Something a layer draws on its object's rectangle. The component's own
// switch (SetEnabled) is drawing on or off. A graphic is a pointer target
// when it is drawn (active and enabled) and raycastTarget is set; a graphic
// that is not drawn cannot be hit, whatever raycastTarget says.
class Graphic : public Component {
public:
    Color color{};
    bool raycastTarget = true;

    bool IsDrawn() const { return IsActiveAndEnabled(); }
    bool IsPointerTarget() const { return raycastTarget && IsDrawn(); }
    // Whether the screen pixel lies inside the object's rectangle, rotation
    // and scale included (not just its bounds).
    bool ContainsScreenPoint(Vec2 screenPixel) const;

protected:
    Graphic() = default;
    Graphic(const Graphic&) = default;
};

} // namespace ws
