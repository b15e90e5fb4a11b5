#include "platform/ui/PressTrigger.h"

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace ws {

int PressTrigger::AddOnPressListener(Listener listener) {
    const int id = nextListenerId++;
    listeners.emplace_back(id, std::move(listener));
    return id;
}

void PressTrigger::RemoveOnPressListener(int id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void PressTrigger::Press() {
    if (!IsActiveAndEnabled())
        return;
    // A listener may change the listeners or destroy the object: walk a copy
    // and stop once the object is gone.
    const auto snapshot = listeners;
    const Ref<Object> pressed(GetObject());
    for (const auto& [id, listener] : snapshot) {
        Object* object = pressed.Get();
        if (!object)
            return;
        if (listener)
            listener(*object);
    }
}

void PressTrigger::OnPointerDown(const PointerEventData&) {
    Press();
}

} // namespace ws
