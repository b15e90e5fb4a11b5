#pragma once

#include "Grabble/Scripts/ItemDragEvent.h"

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Focusable.h"
#include "platform/ui/PointerHandlers.h"

#include <functional>
#include <string>

namespace ws {
class Image;
class Layer;
class Object;
class Text;
} // namespace ws

class DragAndDropCell;

// Makes its screen object draggable. The item itself stays in its cell while
// it is dragged; a look-alike, the drag icon, follows the finger on a drag
// layer drawn over everything else. The cell under the finger decides where
// the item goes when it is dropped; the item then removes the icon and tells
// every cell that the drag is over.
//
// Only one item is dragged at a time. The drag in progress is described by
// class-level fields that the cells read while they handle a drop; they hold
// weak handles, so an item or cell destroyed mid-drag, or a screen left
// mid-drag, leaves them reading null.
//
// The item object carries an image of its own (the tile picture) and a label
// (the first text on it or below it). Images below it named "Tack" are the
// coloured pins of the cork board.
//
// An item can also be moved without a drag (TapToPlace): a tap or a key
// picks it, showing it lifted and outlined, and a tap or a key on a cell
// then places it through the same drag begin, drop and drag end that a drag
// released over that cell would make, in the same frame phase. At most one
// item is picked; a drag of any item puts it down.
class DragAndDropItem final : public ws::Component,
                              public ws::BeginDragHandler,
                              public ws::DragHandler,
                              public ws::EndDragHandler,
                              public ws::Focusable {
public:
    DragAndDropItem() = default;
    DragAndDropItem(const DragAndDropItem&) = default;
    WS_COMPONENT_COPYABLE(DragAndDropItem)

    // True while a drag is in progress; a drag begin is refused meanwhile.
    static inline bool dragDisabled = false;
    static inline ws::Ref<DragAndDropItem> draggedItem;
    // The drag icon of the drag in progress, an object named "Content" on the drag layer.
    static inline ws::Ref<ws::Object> content;
    // The cell that held the dragged item when its drag began.
    static inline ws::Ref<DragAndDropCell> sourceCell;

    // Raised once a drag has been set up.
    static inline ItemDragEvent OnItemDragStartEvent;
    // Raised when a drag has ended, and whenever an item becomes inactive.
    static inline ItemDragEvent OnItemDragEndEvent;

    // The item picked by a tap or a key, waiting to be placed; null when none.
    static inline ws::Ref<DragAndDropItem> pickedItem;
    // Raised when an item has been picked, and when it is put down (also
    // just before it is placed).
    static inline ItemDragEvent OnItemPickEvent;
    static inline ItemDragEvent OnItemPutDownEvent;

    // While this item is dragged its own image and label are hidden, so that
    // it looks lifted out of its cell.
    bool removeSourceItemOnPick = false;
    // Resource name of the clip that speaks the item's word.
    std::string sound;
    // Set when a cell destroys the item: it is freed only at the end of the
    // frame, and until then no cell counts it as its item.
    bool destroyedByCell = false;

    // The nearest cell on the item's object or its ancestors, or null.
    DragAndDropCell* GetCell() const;
    // Makes the own image and the text on the item object itself (not below
    // it) pointer targets, or not.
    void MakeRaycast(bool condition);

    // Shows the tacks of `item` in the colour of `cell` when the cell is a
    // board cell of the cork board, and hides them otherwise. Does nothing on
    // a screen without the cork board's controller. A null item does nothing;
    // a null cell hides the tacks.
    static void SetTackImageForItemAndCell(DragAndDropItem* item, DragAndDropCell* cell);

    // Whether a tap or a key may pick the item now: it is active, its drag
    // handling is on, it is a pointer target, no drag is in progress, and it
    // lies in a cell it can be taken out of (not a drop-only cell).
    bool CanBePicked() const;
    // Picks the item (putting down any other), if it can be picked.
    void Pick();
    static void PutDownPicked();
    // Places the picked item as a drag released over the screen pixel would
    // (a tap): drag begin, the drop to whatever is under that point, drag end.
    static void PlacePickedAt(ws::Vec2 screenPixel);
    // The same with the drop delivered to `cell`, at its centre (a key).
    static void PlacePickedOn(DragAndDropCell& cell);
    // A tile placed by a tap or a key flies to its target before it is
    // dropped there; a press, a key or a drag meanwhile lands it at once.
    static void LandFlight();

    // Keyboard and switch play: an item that can be picked takes the focus
    // while nothing is picked; the picked one keeps it, to be put down.
    bool WantsFocus() const override;
    void OnSubmit() override;
    bool IsPicked() const override;

    // The drag layer of the current screen, or null before the first item was created.
    static ws::Layer* GetCanvas();

    void OnBeginDrag(const ws::PointerEventData& event) override;
    void OnDrag(const ws::PointerEventData& event) override;
    void OnEndDrag(const ws::PointerEventData& event) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    friend class DragAndDropCell;

    ws::Image* OwnImage() const;
    ws::Text* Label() const;
    void ShouldHideItemComponents(bool shouldHide);
    void ResetConditions();
    void BuildDragIcon();
    // A look-alike of the item on the drag layer (the drag icon, a flying tile).
    ws::Object* BuildLookAlike(const char* name);
    void ShowPicked(bool picked);
    template <class Drop>
    static void PlacePicked(ws::Vec2 at, Drop&& drop);
    static ws::Layer* EnsureCanvas();

    static inline ws::Ref<ws::Layer> canvas;
    // The look-alike of the flight in progress and what its arrival does.
    static inline ws::Ref<ws::Object> flight;
    static inline std::function<void()> landing;
    static constexpr const char* canvasName = "DragAndDropCanvas";
    static constexpr int canvasSortOrder = 100;
    // The scale the picked item had before it was lifted.
    ws::Vec3 scaleBeforePick{1, 1, 1};
};
