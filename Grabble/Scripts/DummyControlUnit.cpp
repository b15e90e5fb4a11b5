/*
 * Logs each drop event it receives and, on request, fills or empties a cell below its object. The
 * event handler turns the descriptor's handles into names, then picks the line by trigger type; it
 * reads the permission but never changes it. Both cell operations gather the cells afresh on each
 * call and stop at the first that fits.
 */
#include "Grabble/Scripts/DummyControlUnit.h"

#include "Grabble/Scripts/DragAndDropItem.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <string>
#include <vector>

using ws::Object;
using ws::Ref;

namespace {

// An event may name an item or a cell that has gone since it was sent (an
// end-of-drop notice comes a frame after the drop).
const std::string MissingName = "(none)";

const std::string& NameOf(const ws::Component* component) {
    return component ? component->GetObject()->GetName() : MissingName;
}

// Cells are logged by the unit above them, so a cell outside any unit reads "(none)", just like a
// null one.
const DummyControlUnit* UnitOf(const DragAndDropCell* cell) {
    return cell ? cell->GetObject()->GetComponentInParent<DummyControlUnit>() : nullptr;
}

// Keeps weak handles rather than the raw pointers, so a cell destroyed after the search reads as
// null.
void CollectCells(const Object& unit, std::vector<Ref<DragAndDropCell>>& out) {
    std::vector<DragAndDropCell*> cells;
    unit.GetComponentsInChildren<DragAndDropCell>(cells);
    for (DragAndDropCell* cell : cells)
        out.emplace_back(cell);
}

} // namespace

void DummyControlUnit::OnGrabbleEvent(DragAndDropCell::DropEventDescriptor& desc) {
    using TriggerType = DragAndDropCell::TriggerType;
    const std::string& item = NameOf(desc.item.Get());
    const std::string& source = NameOf(UnitOf(desc.sourceCell.Get()));
    const std::string& destination = NameOf(UnitOf(desc.destinationCell.Get()));
    switch (desc.triggerType) {
    case TriggerType::DropRequest:
        ws::Log::Debug("Request " + item + " from " + source + " to " + destination);
        return;
    case TriggerType::DropEventEnd:
        ws::Log::Debug((desc.permission ? "Successful drop " : "Denied drop ") + item + " from " + source +
                       " to " + destination);
        return;
    case TriggerType::ItemAdded:
        ws::Log::Debug("Item " + item + " added into " + destination);
        return;
    case TriggerType::ItemWillBeDestroyed:
        ws::Log::Debug("Item " + item + " will be destroyed from " + source);
        return;
    }
    // Every case above returns, so only a trigger type outside those four gets here.
    ws::Log::Debug("Unknown drag and drop event");
}

void DummyControlUnit::AddItemInFreeCell(DragAndDropItem* item) {
    if (!item)
        return;
    std::vector<Ref<DragAndDropCell>> cells;
    CollectCells(*GetObject(), cells);
    for (const auto& ref : cells) {
        DragAndDropCell* cell = ref.Get();
        if (!cell || cell->GetItem())
            continue;
        // The copy is made only once a free cell is found, so a full unit leaves no stray object
        // behind. The item passed in stays where it is.
        Object* copy = ws::Instantiate(*item->GetObject());
        cell->AddItem(copy->GetComponent<DragAndDropItem>());
        return;
    }
}

void DummyControlUnit::RemoveFirstItem() {
    std::vector<Ref<DragAndDropCell>> cells;
    CollectCells(*GetObject(), cells);
    for (const auto& ref : cells) {
        DragAndDropCell* cell = ref.Get();
        if (cell && cell->GetItem()) {
            cell->RemoveItem();
            return;
        }
    }
}
