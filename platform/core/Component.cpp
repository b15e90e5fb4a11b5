/*
 * Holds the component steps that need the owner or the scene: a changed enabled flag or an empty
 * update notifies the current scene, and component classes receive their numbers on first request.
 */
#include "platform/core/Component.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"

#include <typeindex>
#include <unordered_map>

namespace ws {

RectTransform& Component::Transform() const {
    return owner->Transform();
}

bool Component::IsActiveAndEnabled() const {
    return enabled && owner && owner->IsActive() && !destroyed;
}

std::uint32_t ComponentKindOf(const std::type_info& type) {
    // Numbers follow the order of first request, 1, 2 and so on; a known type keeps its number.
    static std::unordered_map<std::type_index, std::uint32_t> kinds;
    // Kind 0 stays "not attached yet".
    const auto [it, added] = kinds.try_emplace(type, static_cast<std::uint32_t>(kinds.size() + 1));
    return it->second;
}

void Component::Update() {
    updateIsEmpty = true;
    Scene::NoteChangeInCurrent();
}

void Component::SetEnabled(bool value) {
    if (enabled == value)
        return;
    enabled = value;
    Scene::NoteChangeInCurrent();
    if (owner)
        owner->SyncOwnComponents();
}

} // namespace ws
