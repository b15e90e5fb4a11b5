#pragma once

#include "platform/core/Ref.h"

class DragAndDropCell;
class DragAndDropItem;

// What the cells need of the word-building screen's controller, the
// component on the object named "LXC_City12Controller".
class WordBuildingDropTarget {
public:
    static constexpr const char* objectName = "LXC_City12Controller";

    // The build area's drop cell: tiles are dropped on it. While a tile from
    // outside the build area is dragged, the cells make its background a
    // pointer target.
    ws::Ref<DragAndDropCell> droppableCell;

    // Called by the drop cell before it places a tile dropped on it
    // (`manualDrop` true: the child dropped it).
    virtual void DropItemOnBuildArea(DragAndDropItem& item, bool manualDrop) = 0;
    // Called after the drop cell has removed the item dropped on it.
    virtual void UpdateDroppedCellsWidth() = 0;

protected:
    WordBuildingDropTarget() = default;
    WordBuildingDropTarget(const WordBuildingDropTarget&) = default;
    virtual ~WordBuildingDropTarget() = default;
};
