#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace ws {

// What a pointer handler is told. Positions are screen pixels.
struct PointerEventData {
    int pointerId = 0;
    Vec2 position{};
    // Where the pointer went down.
    Vec2 pressPosition{};
    // Movement since the pointer's previous event.
    Vec2 delta{};
    // The object under the pointer now (the one carrying the topmost pointer target).
    Ref<Object> pointerCurrent;
    // The object that took the press (first PointerDown or click handler up the chain).
    Ref<Object> pointerPress;
    // The object being dragged, once a drag has begun.
    Ref<Object> pointerDrag;
    bool dragging = false;
};

} // namespace ws
