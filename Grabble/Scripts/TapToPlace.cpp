/*
 * Turns taps into picking, placing and putting down items. Enabling registers four callbacks with
 * the current event system and keeps their ids, which disabling hands back. The callbacks hold no
 * state of their own: what is picked lives in DragAndDropItem::pickedItem.
 */
#include "Grabble/Scripts/TapToPlace.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"

#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/PointerHandlers.h"

namespace {

// Climbs from the target to the root, so a tap on a button's label counts too. Disabled handlers
// are passed over, and a null target gives false.
bool OnAButton(const ws::Object* target) {
    for (const ws::Object* o = target; o; o = o->GetParent())
        for (std::size_t i = 0; i < o->GetComponentCount(); ++i) {
            const ws::Component* c = o->GetComponentAt(i);
            if (c->IsActiveAndEnabled() && ws::ComponentAs<ws::PointerClickHandler>(c))
                return true;
        }
    return false;
}

DragAndDropItem* ItemUnder(const ws::Object* target) {
    DragAndDropItem* item = target ? target->GetComponentInParent<DragAndDropItem>() : nullptr;
    return item && item->IsActiveAndEnabled() ? item : nullptr;
}

} // namespace

void TapToPlace::OnEnable() {
    events = ws::EventSystem::Current();
    if (!events)
        return;
    tapListener = events->AddTapListener(&TapToPlace::OnTap);
    // Returns true only when an item was put down, so a cancel with nothing picked is reported as
    // not handled.
    cancelHandler = events->Focus().AddCancelHandler([] {
        if (!DragAndDropItem::pickedItem)
            return false;
        DragAndDropItem::PutDownPicked();
        return true;
    });
    keyObserver = events->Focus().AddKeyObserver([](ws::Key) { DragAndDropItem::LandFlight(); });
    pressListener = events->AddPressListener([] { DragAndDropItem::LandFlight(); });
}

void TapToPlace::OnDisable() {
    // The event system may have gone first (the app shutting down).
    if (events && events == ws::EventSystem::Current()) {
        events->RemoveTapListener(tapListener);
        events->Focus().RemoveCancelHandler(cancelHandler);
        events->Focus().RemoveKeyObserver(keyObserver);
        events->RemovePressListener(pressListener);
    }
    events = nullptr;
}

void TapToPlace::OnTap(const ws::PointerEventData& tap) {
    const ws::Object* target = tap.pointerCurrent.Get();
    DragAndDropItem* tapped = ItemUnder(target);
    DragAndDropItem* picked = DragAndDropItem::pickedItem.Get();
    if (!picked) {
        if (tapped && tapped->CanBePicked())
            tapped->Pick();
        return;
    }
    // Must come before the button test, which would put the item down.
    if (target && target->GetComponentInParent<KeepsPickedItem>())
        return;
    if (tapped == picked || OnAButton(target)) {
        DragAndDropItem::PutDownPicked();
        return;
    }
    // A tile in a drag-only cell becomes the new pick. A tile in any other cell falls through, and
    // the picked item is dropped at the tap's position.
    if (tapped && tapped->CanBePicked()) {
        const DragAndDropCell* cell = tapped->GetCell();
        if (cell && cell->cellType == DragAndDropCell::CellType::DragOnly) {
            tapped->Pick();
            return;
        }
    }
    DragAndDropItem::PlacePickedAt(tap.position);
}
