#pragma once

#include "platform/core/Component.h"

class DragAndDropItem;

// Lets a touched word tile speak its word. A screen design binds the touch of
// a draggable word tile to PlaySoundForItem.
class OnTouchScript final : public ws::Component {
public:
    OnTouchScript() = default;
    OnTouchScript(const OnTouchScript&) = default;
    WS_COMPONENT_COPYABLE(OnTouchScript)

    // Writes the item's sound name to the debug log, then plays it with
    // AudioScript::PlayAudio. A null item does nothing.
    void PlaySoundForItem(const DragAndDropItem* item);
};
