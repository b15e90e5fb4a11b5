#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/Focusable.h"
#include "platform/ui/PointerHandlers.h"

#include <memory>

namespace ws {
class Image;
} // namespace ws

class DragAndDropItem;

// A place on the screen that holds at most one draggable item and receives
// drops. When an item is dropped on it, the cell asks the receivers above it
// for permission ("OnGrabbleEvent"), then places, swaps, copies or removes
// items, keeps its background colour in step with its content, and calls the
// game screens' controllers, which it finds by object name at the moment of
// each call; where a controller is absent the step is skipped.
//
// The cell's item is the first DragAndDropItem on the cell's object or below
// it, depth first, skipping inactive objects.
//
// While an item is picked (TapToPlace), every cell that a drop could land
// on takes the keyboard focus; Enter or Space there places the item.
class DragAndDropCell final : public ws::Component, public ws::DropHandler, public ws::Focusable {
public:
    enum class CellType {
        // Accepts drops; an item from another swap cell changes places with
        // the one here, any other replaces it.
        Swap = 0,
        // Accepts drops, replacing the item here; its own item cannot be
        // taken out (its drag shows no icon and its drop is ignored).
        DropOnly = 1,
        // Accepts no drops; its item can be dragged out.
        DragOnly = 2,
    };

    enum class CellLocation {
        Undefined = 0,
        // A home cell of the cork board.
        Source = 1,
        // A board cell of the cork board; tacks show there.
        PlayArea = 2,
        // A cell of the word-building build area.
        DroppableArea = 3,
    };

    enum class TriggerType {
        // An item is about to be moved into a cell; receivers may refuse.
        DropRequest = 0,
        // The drag during which a request was made is over; carries its answer.
        DropEventEnd = 1,
        // An item was put into a cell by program.
        ItemAdded = 2,
        // A cell's item is about to be destroyed.
        ItemWillBeDestroyed = 3,
    };

    // An event record. Receivers get it by reference: a request's receivers
    // and its sender see one object, and the end-of-drop notice sends the
    // request's own record again. Cells and item are weak: the notice comes a
    // frame later and may find them gone.
    class DropEventDescriptor {
    public:
        TriggerType triggerType = TriggerType::DropRequest;
        ws::Ref<DragAndDropCell> sourceCell;
        ws::Ref<DragAndDropCell> destinationCell;
        ws::Ref<DragAndDropItem> item;
        bool permission = false;
    };

    DragAndDropCell() = default;
    // A copy starts with no item of its own cached and no subscriptions.
    DragAndDropCell(const DragAndDropCell& other);
    WS_COMPONENT_COPYABLE(DragAndDropCell)

    CellType cellType = CellType::Swap;
    ws::Color empty{0, 0, 0, 0};
    ws::Color full{0, 0, 0, 0};
    // An item taken out of this cell by a drop is copied: the copy goes, the item stays.
    bool unlimitedSource = false;
    // An item placed in this cell is destroyed at once.
    bool removeDroppedItems = false;
    CellLocation cellLocation = CellLocation::Undefined;

    void OnDrop(const ws::PointerEventData& event) override;

    // Takes the focus while an item is picked, when a drop could land here:
    // the cell accepts drops, is not the picked item's own, and its
    // background is a pointer target.
    bool WantsFocus() const override;
    void OnSubmit() override;

    // Exchanges the items of two cells (their cached items). Null cells do nothing.
    static void SwapItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell);
    // Places an item by program, with every placement rule, and announces it.
    void AddItem(DragAndDropItem* newItem);
    // Announces and destroys the cell's item.
    void RemoveItem() { DestroyItem(); }
    // The item as last looked up, without a new look-up.
    DragAndDropItem* GetItem() const { return myDadItem.Get(); }
    void UpdateMyItem();
    // Sets the background colour: `full` while the cell has an item, else `empty`.
    void UpdateBackgroundState();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnAnyItemDragStart(DragAndDropItem& item);
    void OnAnyItemDragEnd(DragAndDropItem& item);
    void ShouldEnableTheDroppableCellForItem(bool enable, DragAndDropItem& item);
    void PlaceItem(DragAndDropItem* item);
    static void OpenSortSetNewCellForItem(DragAndDropCell* cell, DragAndDropItem* item);
    void DestroyItem();
    ws::Image* Background() const;

    bool SendRequest(DropEventDescriptor& desc);
    void SendNotification(DropEventDescriptor& desc);
    // Announces an event of this cell alone: it is both source and destination.
    void NotifyOfOwnItem(TriggerType triggerType, ws::Ref<DragAndDropItem> item);
    // Sends a request and starts its end-of-drop notice. Returns the answer.
    bool RequestAndNotifyOnDragEnd(ws::Ref<DragAndDropCell> source, ws::Ref<DragAndDropCell> destination,
                                   ws::Ref<DragAndDropItem> item);
    // The end-of-drop notice: waits until no drag is in progress, then sends
    // the request's record again as DropEventEnd.
    ws::Routine NotifyOnDragEnd(std::shared_ptr<DropEventDescriptor> desc);

    ws::Ref<DragAndDropItem> myDadItem;
    int dragStartSubscription = 0;
    int dragEndSubscription = 0;
    int pickSubscription = 0;
    int putDownSubscription = 0;
};
