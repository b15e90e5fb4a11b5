#include "Scripts/OnTouchScript.h"

#include "Scripts/AudioScript.h"

#include "Grabble/Scripts/DragAndDropItem.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/PressTrigger.h"

void OnTouchScript::PlaySoundForItem(const DragAndDropItem* item) {
    if (!item)
        return;
    ws::Log::Debug(item->sound);
    AudioScript::PlayAudio(item->sound);
}

void OnTouchScript::SpeakOnTouchOf(DragAndDropItem& item) {
    ws::Object* tile = item.GetObject();
    if (!tile)
        return;
    ws::PressTrigger* trigger = tile->GetComponent<ws::PressTrigger>();
    if (!trigger)
        trigger = tile->AddComponent<ws::PressTrigger>();
    // The item is looked up on the pressed object, so a copy of the tile
    // speaks its own word rather than the original's.
    trigger->AddOnPressListener([script = ws::Ref<OnTouchScript>(this)](ws::Object& pressed) {
        if (OnTouchScript* touch = script.Get())
            touch->PlaySoundForItem(pressed.GetComponent<DragAndDropItem>());
    });
}
