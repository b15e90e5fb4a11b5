#include "Screens/Shapes.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Text.h"

#include <vector>

namespace ScreenParts {

ws::LayoutClass CurrentLayoutClass() {
    const ws::Engine* engine = ws::Engine::CurrentOrNull();
    return engine ? engine->GetLayoutClass() : ws::LayoutClass::LandscapeTablet;
}

void ApplyFrame(ws::Object& object, const Frame& frame) {
    ws::RectTransform& transform = object.Transform();
    transform.SetAnchors(frame.anchor);
    transform.pivot = frame.pivot.x < 0 ? frame.anchor : frame.pivot;
    transform.anchoredPosition = frame.position;
    transform.sizeDelta = frame.size;
}

void ShapedFrame::OnLayoutChanged() {
    if (ws::Object* object = GetObject(); object && apply)
        apply(*object);
}

ws::Object* Shape(ws::Object* object, ShapedFrame::Function apply) {
    apply(*object);
    object->AddComponent<ShapedFrame>(std::move(apply));
    return object;
}

void SetFontSizes(ws::Object& object, int fontSize) {
    std::vector<ws::Text*> texts;
    object.GetComponentsInChildren<ws::Text>(texts, ws::IncludeInactive::Yes);
    for (ws::Text* text : texts)
        text->fontSize = fontSize;
}

} // namespace ScreenParts
