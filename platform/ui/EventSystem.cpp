#include "platform/ui/EventSystem.h"

namespace ws {

EventSystem* EventSystem::current = nullptr;

EventSystem::EventSystem(Engine& owner) : engine(&owner) {
    engine->SetPointerInput(this);
    current = this;
}
EventSystem::~EventSystem() {
    if (current == this)
        current = nullptr;
}
void EventSystem::InjectPress(int pointerId, Vec2 p) {
    queue.push_back({EventKind::Press, pointerId, p});
}
void EventSystem::InjectMove(int pointerId, Vec2 p) {
    queue.push_back({EventKind::Move, pointerId, p});
}
void EventSystem::InjectRelease(int pointerId, Vec2 p) {
    queue.push_back({EventKind::Release, pointerId, p});
}
void EventSystem::ProcessPointerInput() {
    queue.clear();
}
float EventSystem::DragThreshold() const {
    return DesignDragThreshold * engine->ScaleFactor();
}
bool EventSystem::IsDragging() const {
    return false;
}
bool EventSystem::IsPointerDown(int) const {
    return false;
}
void EventSystem::SetSelected(Object* object) {
    selected = object;
}
void EventSystem::Reset() {
    pointers.clear();
}

} // namespace ws
