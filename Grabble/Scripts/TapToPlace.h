#pragma once

#include "platform/core/Component.h"

namespace ws {
class EventSystem;
struct PointerEventData;
} // namespace ws

// On a button that changes only what the screen shows (a board's scroll
// buttons): a tap on it leaves a picked item picked, as a key press on it
// does, so that the item can be placed on what the button brings into view.
class KeepsPickedItem final : public ws::Component {};

// Play without dragging: taps pick and place the draggable items of the
// screen. It sits on the drag layer, one per screen, and listens to every
// tap of the event system:
// - with nothing picked, a tap on an item that can be picked picks it;
// - with an item picked, a tap on it again, on a button (but one that
//   KeepsPickedItem), or (through the drop finding nothing) on empty space
//   puts it down; a tap on another item in a cell that takes no drops (a
//   tray of tiles) picks that one instead; any other tap places the picked
//   item as a drag released there would.
// Escape puts a picked item down too. A tile still flying to where it was
// placed lands before the next press or key acts.
class TapToPlace final : public ws::Component {
public:
    TapToPlace() = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void OnTap(const ws::PointerEventData& tap);

    ws::EventSystem* events = nullptr;
    int tapListener = 0;
    int cancelHandler = 0;
    int keyObserver = 0;
    int pressListener = 0;
};
