#pragma once

#include "Grabble/Scripts/DragAndDropCell.h"

// Receives the drag-and-drop events ("OnGrabbleEvent") that a cell sends up
// the object tree: a component implementing it on the cell's object or on an
// ancestor gets every event, synchronously. A request's receivers may set
// `permission` to false to refuse it.
class GrabbleEventReceiver {
public:
    virtual void OnGrabbleEvent(DragAndDropCell::DropEventDescriptor& desc) = 0;

protected:
    virtual ~GrabbleEventReceiver() = default;
};
