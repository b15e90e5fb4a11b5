/*
 * Turns pointer, selection and enable events into a look for the target image and clicks into
 * listener calls. The event handlers record a flag and then call ApplyState, which works the look
 * out anew through GetState. Clicks take another path: OnPointerClick and OnSubmit both end in
 * Click.
 */
#include "platform/ui/Button.h"

#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"

#include <algorithm>

namespace ws {

void Button::SetInteractable(bool value) {
    if (interactable == value)
        return;
    interactable = value;
    ApplyState();
}

int Button::AddOnClickListener(std::function<void()> listener) {
    // Ids count up and are not given out again after a removal, so an old id cannot remove a newer
    // listener.
    const int id = nextListenerId++;
    listeners.emplace_back(id, std::move(listener));
    return id;
}

void Button::RemoveOnClickListener(int id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

void Button::RemoveAllOnClickListeners() {
    listeners.clear();
}

void Button::Click() {
    // Checked once, before the first listener: one that switches the button off does not keep the
    // later ones from running.
    if (!interactable || !IsActiveAndEnabled())
        return;
    // A listener may add or remove listeners, or destroy the button: walk a copy.
    const auto snapshot = listeners;
    for (const auto& [id, listener] : snapshot)
        if (listener)
            listener();
}

ButtonState Button::GetState() const {
    if (!interactable)
        return ButtonState::Disabled;
    // A press that slides off the button fails this test and falls through, usually to Selected,
    // since the press selected the button.
    if (pointerDown && pointerInside)
        return ButtonState::Pressed;
    if (selected)
        return ButtonState::Selected;
    if (pointerInside)
        return ButtonState::Highlighted;
    return ButtonState::Normal;
}

void Button::ApplyState() {
    Image* image = targetGraphic.Get();
    if (!image)
        return;
    switch (GetState()) {
    case ButtonState::Normal:
        image->overrideSprite = {};
        break;
    case ButtonState::Highlighted:
        image->overrideSprite = highlightedSprite;
        break;
    case ButtonState::Pressed:
        image->overrideSprite = pressedSprite;
        break;
    case ButtonState::Selected:
        image->overrideSprite = selectedSprite;
        break;
    case ButtonState::Disabled:
        image->overrideSprite = disabledSprite;
        break;
    }
}

void Button::OnPointerDown(const PointerEventData&) {
    // Selecting comes first, so OnSelect has run by the time pointerDown is set and the ApplyState
    // below has the last word on the look.
    if (interactable)
        if (EventSystem* events = EventSystem::Current())
            events->SetSelected(GetObject());
    pointerDown = true;
    ApplyState();
}

void Button::OnPointerUp(const PointerEventData&) {
    pointerDown = false;
    ApplyState();
}

void Button::OnPointerClick(const PointerEventData&) {
    Click();
}

void Button::OnPointerEnter(const PointerEventData&) {
    pointerInside = true;
    ApplyState();
}

void Button::OnPointerExit(const PointerEventData&) {
    pointerInside = false;
    ApplyState();
}

void Button::OnSelect() {
    selected = true;
    ApplyState();
}

void Button::OnDeselect() {
    selected = false;
    ApplyState();
}

void Button::Awake() {
    if (!targetGraphic)
        targetGraphic = GetObject()->GetComponent<Image>();
}

void Button::OnEnable() {
    ApplyState();
}

void Button::OnDisable() {
    // A hidden button comes back in its resting look.
    pointerDown = false;
    pointerInside = false;
    if (Image* image = targetGraphic.Get())
        image->overrideSprite = {};
}

void Button::OnCopied(const CopyMap& map) {
    // When the map has no copy of the target image, the copied button goes on using the original's
    // image.
    if (Image* copiedTarget = map.Find(targetGraphic.Get()))
        targetGraphic = copiedTarget;
    // The copy constructor brought these flags along, but they describe the original's pointer and
    // selection. The listeners are kept.
    pointerDown = false;
    pointerInside = false;
    selected = false;
}

} // namespace ws
