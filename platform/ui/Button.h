#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/Focusable.h"
#include "platform/ui/Image.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/Sprite.h"

#include <functional>
#include <utility>
#include <vector>

namespace ws {

// The look a button shows, chosen in this order: Disabled when not
// interactable, Pressed while a pointer that went down on it is over it,
// Selected while it is the event system's selection (the last one pressed),
// Highlighted while the mouse is over it, else Normal.
enum class ButtonState { Normal, Highlighted, Pressed, Selected, Disabled };

// A button: a click (press and release on it, without a drag) calls its
// listeners in the order they were added, while it is interactable, active
// and enabled. Its look swaps the picture of its target image: Normal shows
// the image's own sprite; the other states show their sprite through the
// image's overrideSprite, when that sprite is set.
class Button final : public Component,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public SelectHandler,
                     public Focusable {
public:
    Button() = default;
    Button(const Button&) = default;
    WS_COMPONENT_COPYABLE(Button)

    // The image whose picture the states swap; when unset, the Image on the
    // button's own object (looked up when the button awakes).
    Ref<Image> targetGraphic;
    Sprite highlightedSprite;
    Sprite pressedSprite;
    Sprite selectedSprite;
    Sprite disabledSprite;
    // Escape presses it while it is shown and reachable: the button that
    // closes a popover.
    bool cancels = false;

    bool IsInteractable() const { return interactable; }
    void SetInteractable(bool value);

    // Returns an id for RemoveOnClickListener. Listeners added or removed
    // during a click take effect from the next click.
    int AddOnClickListener(std::function<void()> listener);
    void RemoveOnClickListener(int id);
    void RemoveAllOnClickListeners();
    std::size_t OnClickListenerCount() const { return listeners.size(); }

    // Calls the listeners as a click would, if the button is interactable,
    // active and enabled.
    void Click();

    ButtonState GetState() const;

    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;
    void OnPointerEnter(const PointerEventData& event) override;
    void OnPointerExit(const PointerEventData& event) override;
    void OnSelect() override;
    void OnDeselect() override;
    // The keyboard focus: an interactable button takes it; Enter or Space clicks it.
    bool WantsFocus() const override { return interactable; }
    void OnSubmit() override { Click(); }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnCopied(const CopyMap& map) override;

private:
    void ApplyState();

    bool interactable = true;
    std::vector<std::pair<int, std::function<void()>>> listeners;
    int nextListenerId = 1;
    bool pointerDown = false;
    bool pointerInside = false;
    bool selected = false;
};

} // namespace ws
