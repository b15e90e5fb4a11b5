#include "Scripts/OnTouchScript.h"

#include "Scripts/AudioScript.h"

#include "Grabble/Scripts/DragAndDropItem.h"
#include "platform/core/Log.h"

void OnTouchScript::PlaySoundForItem(const DragAndDropItem* item) {
    if (!item)
        return;
    ws::Log::Debug(item->sound);
    AudioScript::PlayAudio(item->sound);
}
