#pragma once

#include "platform/core/Math.h"

class DragAndDropCell;
class DragAndDropItem;

// What the cells need of the closed-sort screen's controller, the component
// on the object named "BNF_JarsController".
class JarsDropTarget {
public:
    static constexpr const char* objectName = "BNF_JarsController";

    // Asked by a jar (a drop-only cell) before it accepts a word tile;
    // `droppedPosition` is the release point in screen pixels (depth 0).
    // True: the jar places the item; false: nothing is placed.
    virtual bool PlaceItemInJar(DragAndDropItem& item, DragAndDropCell& jar, ws::Vec3 droppedPosition) = 0;

protected:
    JarsDropTarget() = default;
    JarsDropTarget(const JarsDropTarget&) = default;
    virtual ~JarsDropTarget() = default;
};
