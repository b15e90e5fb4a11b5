#include "Scripts/ScreenObjects.h"

#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace ScreenObjects {

ws::Text* LabelOf(const ws::Object* object) {
    return object ? object->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes) : nullptr;
}

ws::Image* ImageOf(const ws::Object* object) {
    return object ? object->GetComponentInChildren<ws::Image>(ws::IncludeInactive::Yes) : nullptr;
}

void Show(const ws::Ref<ws::Object>& object, bool shown) {
    if (ws::Object* target = object.Get())
        target->SetActive(shown);
}

ws::Button* ButtonOf(const ws::Object* object) {
    return object ? object->GetComponentInChildren<ws::Button>(ws::IncludeInactive::Yes) : nullptr;
}

void TakeOffScreen(ws::Object* object) {
    if (!object)
        return;
    // A root without a drawing layer is never drawn; hidden, look-ups by name
    // and tag pass it by too.
    object->SetParent(nullptr, ws::KeepWorldPosition::Yes);
    object->SetActive(false);
}

} // namespace ScreenObjects
