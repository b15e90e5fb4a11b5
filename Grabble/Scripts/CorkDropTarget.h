#pragma once

#include "platform/ui/Sprite.h"

#include <string>

class DragAndDropCell;
class DragAndDropItem;

// What the framework needs of the open-sort screen's controller, the
// component on the object named "BNF_CorkController".
class CorkDropTarget {
public:
    static constexpr const char* objectName = "BNF_CorkController";

    // The tack pictures, chosen by the tag of a board cell: "GreenTack",
    // "BlueTack", "OrangeTack", "RedTack", "MagentaTack".
    ws::Sprite greenTack;
    ws::Sprite blueTack;
    ws::Sprite orangeTack;
    ws::Sprite redTack;
    ws::Sprite magentaTack;

    // The home cell of a word, where a pinned word sent off the board goes;
    // null for a word the screen does not know.
    virtual DragAndDropCell* InitCellForWord(const std::string& word) = 0;
    // Told every time a word tile has been placed into a cell of the screen.
    virtual void RememberNewCellForItem(DragAndDropCell& cell, DragAndDropItem& item) = 0;

protected:
    CorkDropTarget() = default;
    CorkDropTarget(const CorkDropTarget&) = default;
    virtual ~CorkDropTarget() = default;
};
