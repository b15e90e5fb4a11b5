/*
 * Hit-tests a graphic by taking the screen pixel back into its object's local space, where the
 * rectangle is upright.
 */
#include "platform/ui/Graphic.h"

#include "platform/core/Object.h"

namespace ws {

bool Graphic::ContainsScreenPoint(Vec2 screenPixel) const {
    const Object* object = GetObject();
    if (!object)
        return false;
    const RectTransform& frame = object->Transform();
    const Affine2D toScreen = frame.LocalToWorld();
    // A frame scaled to nothing covers no pixel.
    if (toScreen.a * toScreen.d - toScreen.b * toScreen.c == 0)
        return false;
    // An inverse exists only for the nonzero determinant checked above.
    const Vec2 local = toScreen.Inverse().Apply(screenPixel);
    return frame.GetLocalRect().Contains(local);
}

} // namespace ws
