#pragma once

#include "platform/core/Component.h"

class DragAndDropItem;

// Lets a touched word tile speak its word. A screen design binds the touch of
// a draggable word tile to PlaySoundForItem with SpeakOnTouchOf.
class OnTouchScript final : public ws::Component {
public:
    OnTouchScript() = default;
    OnTouchScript(const OnTouchScript&) = default;
    WS_COMPONENT_COPYABLE(OnTouchScript)

    // Writes the item's sound name to the debug log, then plays it with
    // AudioScript::PlayAudio. A null item does nothing.
    void PlaySoundForItem(const DragAndDropItem* item);

    // Binds the touch of the item's tile to PlaySoundForItem: the tile speaks
    // the moment a finger goes down on it, once per touch, and a drag from
    // that touch goes on as usual. The tile gets a press trigger for it (one
    // is reused when there). A copy of the tile speaks its own sound. The
    // binding ends when this script is destroyed.
    void SpeakOnTouchOf(DragAndDropItem& item);
};
