#include "platform/ui/Button.h"

namespace ws {

void Button::SetInteractable(bool value) {
    interactable = value;
}
int Button::AddOnClickListener(std::function<void()> listener) {
    listeners.emplace_back(nextListenerId, std::move(listener));
    return nextListenerId++;
}
void Button::RemoveOnClickListener(int) {
}
void Button::RemoveAllOnClickListeners() {
    listeners.clear();
}
void Button::Click() {
}
ButtonState Button::GetState() const {
    return ButtonState::Normal;
}
void Button::OnPointerDown(const PointerEventData&) {
}
void Button::OnPointerUp(const PointerEventData&) {
}
void Button::OnPointerClick(const PointerEventData&) {
}
void Button::OnPointerEnter(const PointerEventData&) {
}
void Button::OnPointerExit(const PointerEventData&) {
}
void Button::OnSelect() {
}
void Button::OnDeselect() {
}
void Button::Awake() {
}
void Button::OnEnable() {
}
void Button::OnDisable() {
}
void Button::OnCopied(const CopyMap&) {
}
void Button::ApplyState() {
}

} // namespace ws
