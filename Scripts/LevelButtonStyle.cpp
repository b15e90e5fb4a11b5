#include "Scripts/LevelButtonStyle.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <string>

namespace {

void ApplyProgressLook(ws::Object& button, const ws::Sprite& normal, const ws::Sprite& pressed) {
    if (ws::Text* label = button.GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes))
        label->color = LevelStartedLabelColor;
    if (ws::Image* image = button.GetComponentInChildren<ws::Image>(ws::IncludeInactive::Yes))
        image->sprite = normal;
    if (ws::Button* control = button.GetComponent<ws::Button>()) {
        control->pressedSprite = pressed;
        control->highlightedSprite = {};
        control->selectedSprite = {};
        control->disabledSprite = {};
    }
}

// A label wider than the button's face less its rim (a long title of a
// teacher's week, with the four spaces of a started week before it) is set
// smaller until it fits, so it never runs into the rim or a badge.
void FitLabel(ws::Text& label, const ws::Object& button) {
    const float room = button.Transform().GetSize().x * 0.8f;
    const int smallest = label.fontSize * 3 / 4;
    while (label.fontSize > smallest && label.GetPreferredWidth() > room)
        --label.fontSize;
}

} // namespace

void StyleLevelButton(ws::Object& button, const std::string& name, int progress, const LevelButtonLooks& looks) {
    ws::Text* label = button.GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes);
    if (!label && progress >= 0 && progress <= 2)
        ws::Log::Once(ws::LogLevel::Error, "level button without label: " + button.GetName(),
                      "level button \"" + button.GetName() + "\" has no text label");
    switch (progress) {
    case 2:
        if (label)
            label->text = "    " + name;
        ApplyProgressLook(button, looks.completeStateUnselected, looks.completeStateSelected);
        break;
    case 1:
        if (label)
            label->text = "    " + name;
        ApplyProgressLook(button, looks.incompleteStateUnselected, looks.incompleteStateSelected);
        break;
    case 0:
        if (label)
            label->text = name;
        break;
    default:
        break;
    }
    if (label && progress >= 0 && progress <= 2)
        FitLabel(*label, button);
}
