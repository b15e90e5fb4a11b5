#include "Grabble/Scripts/DragAndDropCell.h"

#include "Grabble/Scripts/CorkDropTarget.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Grabble/Scripts/GrabbleEventReceiver.h"
#include "Grabble/Scripts/JarsDropTarget.h"
#include "Grabble/Scripts/WordBuildingDropTarget.h"

#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

using ws::Object;
using ws::Ref;

namespace {

// A game screen's controller, looked up by its object's name at the moment
// of the call; null on every screen that has none.
template <class Controller>
Controller* FindController() {
    ws::Scene* scene = ws::Scene::Current();
    Object* object = scene ? scene->Find(Controller::objectName) : nullptr;
    return object ? object->GetComponent<Controller>() : nullptr;
}

// Puts the item at the cell's local origin, no longer keeping its old
// screen position, and makes it a pointer target.
void SeatItemInCell(DragAndDropItem& item, DragAndDropCell& cell) {
    item.GetObject()->SetParent(cell.GetObject(), ws::KeepWorldPosition::No);
    item.GetObject()->Transform().SetLocalPosition({0, 0, 0});
    item.MakeRaycast(true);
}

} // namespace

DragAndDropCell::DragAndDropCell(const DragAndDropCell& other)
    : Component(other), DropHandler(other), Focusable(other), cellType(other.cellType), empty(other.empty),
      full(other.full), unlimitedSource(other.unlimitedSource), removeDroppedItems(other.removeDroppedItems),
      cellLocation(other.cellLocation) {
}

ws::Image* DragAndDropCell::Background() const {
    return GetObject()->GetComponent<ws::Image>();
}

void DragAndDropCell::OnEnable() {
    const Ref<DragAndDropCell> self(this);
    dragStartSubscription = DragAndDropItem::OnItemDragStartEvent.Subscribe([self](DragAndDropItem& item) {
        if (DragAndDropCell* cell = self.Get())
            cell->OnAnyItemDragStart(item);
    });
    dragEndSubscription = DragAndDropItem::OnItemDragEndEvent.Subscribe([self](DragAndDropItem& item) {
        if (DragAndDropCell* cell = self.Get())
            cell->OnAnyItemDragEnd(item);
    });
    // A picked item is aimed like a dragged one: the build area takes it.
    pickSubscription = DragAndDropItem::OnItemPickEvent.Subscribe([self](DragAndDropItem& item) {
        if (DragAndDropCell* cell = self.Get())
            cell->ShouldEnableTheDroppableCellForItem(true, item);
    });
    putDownSubscription = DragAndDropItem::OnItemPutDownEvent.Subscribe([self](DragAndDropItem& item) {
        if (DragAndDropCell* cell = self.Get())
            cell->ShouldEnableTheDroppableCellForItem(false, item);
    });
    UpdateMyItem();
    UpdateBackgroundState();
}

void DragAndDropCell::OnDisable() {
    DragAndDropItem::OnItemDragStartEvent.Unsubscribe(dragStartSubscription);
    DragAndDropItem::OnItemDragEndEvent.Unsubscribe(dragEndSubscription);
    DragAndDropItem::OnItemPickEvent.Unsubscribe(pickSubscription);
    DragAndDropItem::OnItemPutDownEvent.Unsubscribe(putDownSubscription);
    dragStartSubscription = 0;
    dragEndSubscription = 0;
    pickSubscription = 0;
    putDownSubscription = 0;
    // Pending end-of-drop notices go with the cell's routines.
    ws::StopAllRoutines(*this);
}

namespace {

// The first item on the object or below it, depth first, on shown objects,
// that no cell has destroyed yet (it goes at the end of the frame).
DragAndDropItem* FirstLiveItem(const Object& object) {
    if (!object.IsActive())
        return nullptr;
    if (DragAndDropItem* own = object.GetComponent<DragAndDropItem>())
        return own->destroyedByCell ? nullptr : own;
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        if (DragAndDropItem* found = FirstLiveItem(*object.GetChild(i)))
            return found;
    return nullptr;
}

} // namespace

void DragAndDropCell::UpdateMyItem() {
    // An item that is going at the end of this frame is no longer the
    // cell's: a second word dropped into a jar in the frame the first was
    // dropped must be the one that the jar then destroys.
    const Object* object = GetObject();
    myDadItem = object ? FirstLiveItem(*object) : nullptr;
}

void DragAndDropCell::UpdateBackgroundState() {
    if (ws::Image* background = Background())
        background->color = myDadItem ? full : empty;
}

void DragAndDropCell::OnAnyItemDragStart(DragAndDropItem& item) {
    ShouldEnableTheDroppableCellForItem(true, item);
    UpdateMyItem();
    DragAndDropItem* held = myDadItem.Get();
    if (!held)
        return;
    held->MakeRaycast(false);
    // The item of a drop-only cell cannot be taken out: its drag shows no icon.
    if (held == DragAndDropItem::draggedItem.Get() && cellType == CellType::DropOnly)
        if (Object* icon = DragAndDropItem::content.Get())
            icon->SetActive(false);
}

void DragAndDropCell::OnAnyItemDragEnd(DragAndDropItem& item) {
    ShouldEnableTheDroppableCellForItem(false, item);
    UpdateMyItem();
    if (DragAndDropItem* held = myDadItem.Get())
        held->MakeRaycast(true);
    UpdateBackgroundState();
}

void DragAndDropCell::ShouldEnableTheDroppableCellForItem(bool enable, DragAndDropItem& item) {
    if (cellLocation != CellLocation::DroppableArea)
        return;
    const DragAndDropCell* from = item.GetCell();
    if (!from || from->cellLocation == CellLocation::DroppableArea)
        return;
    const WordBuildingDropTarget* controller = FindController<WordBuildingDropTarget>();
    if (!controller)
        return;
    if (DragAndDropCell* droppable = controller->droppableCell.Get())
        if (ws::Image* background = droppable->Background())
            background->raycastTarget = enable;
}

bool DragAndDropCell::WantsFocus() const {
    const DragAndDropItem* picked = DragAndDropItem::pickedItem.Get();
    if (!picked || cellType == CellType::DragOnly || picked->GetCell() == this)
        return false;
    const ws::Image* background = Background();
    return background && background->IsEnabled() && background->raycastTarget;
}

void DragAndDropCell::OnSubmit() {
    DragAndDropItem::PlacePickedOn(*this);
}

void DragAndDropCell::OnDrop(const ws::PointerEventData& event) {
    Object* icon = DragAndDropItem::content.Get();
    if (!icon)
        return;
    // Everything below works on the item and source taken here, even if the
    // shared drag state is cleared meanwhile (tiles switched off by a drop).
    const Ref<DragAndDropItem> item = DragAndDropItem::draggedItem;
    const Ref<DragAndDropCell> source = DragAndDropItem::sourceCell;

    const DragAndDropCell* sourceNow = source.Get();
    if (icon->IsSelfActive() && item && sourceNow) {
        switch (cellType) {
        case CellType::Swap: {
            UpdateMyItem();
            const CellType sourceType = sourceNow->cellType;
            if (!RequestAndNotifyOnDragEnd(source, this, item))
                break;
            const Ref<DragAndDropItem> held = myDadItem;
            if (sourceType != CellType::Swap || !held) {
                PlaceItem(item.Get());
                break;
            }
            if (RequestAndNotifyOnDragEnd(this, source, held))
                SwapItems(source.Get(), this);
            else
                PlaceItem(item.Get());
            break;
        }
        case CellType::DropOnly: {
            if (!RequestAndNotifyOnDragEnd(source, this, item))
                break;
            JarsDropTarget* jars = FindController<JarsDropTarget>();
            if (!jars) {
                PlaceItem(item.Get());
                break;
            }
            DragAndDropItem* dropped = item.Get();
            if (dropped && jars->PlaceItemInJar(*dropped, *this, {event.position.x, event.position.y, 0}))
                PlaceItem(item.Get());
            break;
        }
        case CellType::DragOnly:
            break;
        }
    }

    // An item that ends up in no cell has no place on the screen.
    if (DragAndDropItem* dropped = item.Get(); dropped && !dropped->GetCell())
        ws::Destroy(dropped->GetObject());

    UpdateMyItem();
    UpdateBackgroundState();
    if (DragAndDropCell* from = source.Get()) {
        from->UpdateMyItem();
        from->UpdateBackgroundState();
    }
}

void DragAndDropCell::PlaceItem(DragAndDropItem* placed) {
    if (!placed)
        return;
    // Every call out below may destroy or move anything: the item is read
    // again through its handle after each.
    Ref<DragAndDropItem> item(placed);

    if (WordBuildingDropTarget* words = FindController<WordBuildingDropTarget>();
        words && words->droppableCell == this)
        words->DropItemOnBuildArea(*placed, true);

    if (CorkDropTarget* cork = FindController<CorkDropTarget>()) {
        DragAndDropItem* current = item.Get();
        const DragAndDropCell* from = current ? current->GetCell() : nullptr;
        const CellLocation fromLocation = from ? from->cellLocation : CellLocation::Undefined;
        if (from && fromLocation == CellLocation::PlayArea && cellLocation == CellLocation::Undefined) {
            // A pinned word dropped off the board goes back to its home cell.
            const ws::Text* label = current->Label();
            const std::string word = label ? label->text : std::string();
            const Ref<DragAndDropCell> home = cork->InitCellForWord(word);
            if (!home) {
                ws::Log::Error("the cork board knows no home cell for the word \"" + word + "\"");
                return;
            }
            // Each word has a home of its own, so its home is free; should
            // another item lie there, the word stays where it is rather than
            // make two items share one cell.
            if (DragAndDropCell* homeNow = home.Get())
                homeNow->UpdateMyItem();
            if (const DragAndDropItem* occupant = home->GetItem(); occupant && occupant != item.Get())
                return;
            OpenSortSetNewCellForItem(home.Get(), item.Get());
            DragAndDropItem* sent = item.Get();
            DragAndDropCell* homeCell = home.Get();
            if (sent && homeCell)
                SeatItemInCell(*sent, *homeCell);
            return;
        }
        if (from && fromLocation == CellLocation::Source && cellLocation == CellLocation::Undefined)
            return;
        if (from && fromLocation == CellLocation::Source && cellLocation == CellLocation::PlayArea) {
            UpdateMyItem();
            if (myDadItem)
                return;
        }
    }

    if (DragAndDropItem* current = item.Get()) {
        DragAndDropCell* from = current->GetCell();
        if (from == this) {
            // Dropped back where it lies: it only goes back to the cell's
            // origin. Replacing or copying it would destroy it, or leave two
            // items in one cell.
            SeatItemInCell(*current, *this);
            myDadItem = item;
        } else {
            const Ref<DragAndDropCell> origin(from);
            DestroyItem();
            DragAndDropItem* original = item.Get();
            const DragAndDropCell* originCell = origin.Get();
            if (original && originCell && originCell->unlimitedSource) {
                Object* copy = ws::Instantiate(*original->GetObject(), GetObject());
                copy->SetName(original->GetObject()->GetName());
                DragAndDropItem* copied = copy->GetComponent<DragAndDropItem>();
                // The original may be lifted out of its cell by the drag in
                // progress; the copy is a whole tile.
                if (copied && original->removeSourceItemOnPick)
                    copied->ShouldHideItemComponents(false);
                item = copied;
            }
            OpenSortSetNewCellForItem(this, item.Get());
            if (DragAndDropItem* landing = item.Get()) {
                SeatItemInCell(*landing, *this);
                myDadItem = item;
            }
        }
    }

    UpdateBackgroundState();
    if (removeDroppedItems) {
        DestroyItem();
        if (WordBuildingDropTarget* words = FindController<WordBuildingDropTarget>())
            words->UpdateDroppedCellsWidth();
    }
}

void DragAndDropCell::OpenSortSetNewCellForItem(DragAndDropCell* cell, DragAndDropItem* item) {
    if (!cell || !item)
        return;
    if (CorkDropTarget* cork = FindController<CorkDropTarget>())
        cork->RememberNewCellForItem(*cell, *item);
}

void DragAndDropCell::SwapItems(DragAndDropCell* firstCell, DragAndDropCell* secondCell) {
    if (!firstCell || !secondCell)
        return;
    const Ref<DragAndDropCell> first(firstCell);
    const Ref<DragAndDropCell> second(secondCell);
    DragAndDropItem* a = firstCell->myDadItem.Get();
    DragAndDropItem* b = secondCell->myDadItem.Get();
    const Ref<DragAndDropItem> aRef(a);
    const Ref<DragAndDropItem> bRef(b);
    if (a)
        SeatItemInCell(*a, *secondCell);
    if (b)
        SeatItemInCell(*b, *firstCell);
    DragAndDropItem::SetTackImageForItemAndCell(a, secondCell);
    DragAndDropItem::SetTackImageForItemAndCell(b, firstCell);
    OpenSortSetNewCellForItem(second.Get(), aRef.Get());
    OpenSortSetNewCellForItem(first.Get(), bRef.Get());
    // The controller may have destroyed or moved anything meanwhile.
    if (DragAndDropCell* cell = first.Get())
        cell->UpdateMyItem();
    if (DragAndDropCell* cell = second.Get())
        cell->UpdateMyItem();
    if (DragAndDropCell* cell = first.Get())
        cell->UpdateBackgroundState();
    if (DragAndDropCell* cell = second.Get())
        cell->UpdateBackgroundState();
}

void DragAndDropCell::AddItem(DragAndDropItem* newItem) {
    if (!newItem)
        return;
    const Ref<DragAndDropItem> item(newItem);
    PlaceItem(newItem);
    NotifyOfOwnItem(TriggerType::ItemAdded, item);
}

void DragAndDropCell::DestroyItem() {
    UpdateMyItem();
    if (DragAndDropItem* held = myDadItem.Get()) {
        NotifyOfOwnItem(TriggerType::ItemWillBeDestroyed, held);
        if (DragAndDropItem* still = myDadItem.Get()) {
            still->destroyedByCell = true;
            ws::Destroy(still->GetObject());
        }
    }
    myDadItem.Reset();
    UpdateBackgroundState();
}

void DragAndDropCell::SendNotification(DropEventDescriptor& desc) {
    ws::SendUpwards<GrabbleEventReceiver>(
        GetObject(), [&desc](GrabbleEventReceiver& receiver) { receiver.OnGrabbleEvent(desc); });
}

void DragAndDropCell::NotifyOfOwnItem(TriggerType triggerType, Ref<DragAndDropItem> item) {
    DropEventDescriptor desc;
    desc.triggerType = triggerType;
    desc.sourceCell = this;
    desc.destinationCell = this;
    desc.item = item;
    SendNotification(desc);
}

bool DragAndDropCell::SendRequest(DropEventDescriptor& desc) {
    desc.permission = true;
    desc.triggerType = TriggerType::DropRequest;
    SendNotification(desc);
    return desc.permission;
}

bool DragAndDropCell::RequestAndNotifyOnDragEnd(Ref<DragAndDropCell> source, Ref<DragAndDropCell> destination,
                                                Ref<DragAndDropItem> item) {
    auto desc = std::make_shared<DropEventDescriptor>();
    desc->sourceCell = source;
    desc->destinationCell = destination;
    desc->item = item;
    const bool granted = SendRequest(*desc);
    // A receiver may have switched this cell off; its notices would be stopped anyway.
    if (IsActiveAndEnabled())
        ws::StartRoutine(*this, NotifyOnDragEnd(desc));
    return granted;
}

ws::Routine DragAndDropCell::NotifyOnDragEnd(std::shared_ptr<DropEventDescriptor> desc) {
    while (DragAndDropItem::draggedItem)
        co_await ws::EndOfFrame();
    desc->triggerType = TriggerType::DropEventEnd;
    SendNotification(*desc);
}
