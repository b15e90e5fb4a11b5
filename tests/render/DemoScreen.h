#pragma once

#include "platform/core/Component.h"
#include "platform/core/Scene.h"
#include "platform/ui/PointerHandlers.h"

namespace ws {

// Follows the pointer while dragged.
class DemoDraggable final : public Component,
                            public BeginDragHandler,
                            public DragHandler,
                            public EndDragHandler {
public:
    DemoDraggable() = default;
    DemoDraggable(const DemoDraggable&) = default;
    WS_COMPONENT_COPYABLE(DemoDraggable)

    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

    bool IsDragged() const { return dragged; }

private:
    bool dragged = false;
};

// A small screen that shows drawing, layers and dragging: a background,
// texts, pictures (one rotated, one tinted), a draggable ball and an overlay
// badge. Pictures are under art/Demo/ of the render test data.
//
// Design layout (2048 x 1536, centre origin for the centred objects):
// "Background" fills the screen in light blue; "Card" (600 x 400) at
// (-500, 0) with the label "cat"; "Star" (300 x 300) at (500, 200), turned
// 15 degrees; "TintedStar" (200 x 200) at (500, -250), tinted green; "Ball"
// (240 x 240) at (0, -400), draggable; "Title" across the top; "Badge" in
// the overlay's top-right corner, over everything.
void BuildDemoScreen(Scene& scene);

} // namespace ws
