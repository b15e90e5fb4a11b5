#pragma once

#include "Grabble/Scripts/GrabbleEventReceiver.h"

#include "platform/core/Component.h"

class DragAndDropItem;

// A sample receiver of the drag-and-drop events: it writes one debug-log
// line for every event sent by the cells below it, and offers two test
// operations meant to be bound to buttons.
class DummyControlUnit final : public ws::Component, public GrabbleEventReceiver {
public:
    DummyControlUnit() = default;
    DummyControlUnit(const DummyControlUnit&) = default;
    WS_COMPONENT_COPYABLE(DummyControlUnit)

    // Puts a copy of `item` into the first cell of this unit that holds no
    // item (depth first, active objects only). Nothing happens when all are full.
    void AddItemInFreeCell(DragAndDropItem* item);
    // Removes the item of the first cell of this unit that holds one.
    void RemoveFirstItem();

private:
    void OnGrabbleEvent(DragAndDropCell::DropEventDescriptor& desc) override;
};
