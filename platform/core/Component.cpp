#include "platform/core/Component.h"

#include "platform/core/Object.h"

namespace ws {

RectTransform& Component::Transform() const {
    return owner->Transform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->IsActive() && !destroyed;
}

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    enabled = value;
    if (owner)
        owner->SyncOwnComponents();
}

} // namespace ws
