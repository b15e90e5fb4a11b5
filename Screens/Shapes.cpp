/*
 * Keeps objects laid out for the current screen. Shape runs a function on an object and stores it
 * in a ShapedFrame, which runs it again at each layout change. Reopener loads the whole screen
 * again instead, but only when the layout class differs.
 */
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
    // Only the sign of pivot.x is tested; when it is negative, pivot.y is ignored too.
    transform.pivot = frame.pivot.x < 0 ? frame.anchor : frame.pivot;
    transform.anchoredPosition = frame.position;
    transform.sizeDelta = frame.size;
}

void ShapedFrame::OnLayoutChanged() {
    if (ws::Object* object = GetObject(); object && apply)
        apply(*object);
}

ws::Object* Shape(ws::Object* object, ShapedFrame::Function apply) {
    // Must run before the next line, which moves the function away.
    apply(*object);
    object->AddComponent<ShapedFrame>(std::move(apply));
    return object;
}

namespace {

class Reopener final : public ws::Component, public ws::LayoutReceiver {
public:
    explicit Reopener(ws::LayoutClass built) : builtFor(built) {}
    void OnLayoutChanged() override {
        ws::Engine* engine = ws::Engine::CurrentOrNull();
        if (engine && engine->GetLayoutClass() != builtFor) {
            // Noted before the load, so a further size change within the new class does not ask
            // for another.
            builtFor = engine->GetLayoutClass();
            engine->LoadScreen(engine->CurrentScreen());
        }
    }

private:
    ws::LayoutClass builtFor;
};

} // namespace

void ReopenOnLayoutClassChange(ws::Object* object) {
    object->AddComponent<Reopener>(CurrentLayoutClass());
}

// A button that is not found by name is skipped.
void PlaceConfirmAndCancel(ws::Object& card, const std::string& name, const ConfirmAndCancelPlace& place) {
    const ws::Vec2 size{place.buttonSize, place.buttonSize};
    if (ws::Object* confirm = card.FindChild(name + "ConfirmButton"))
        ApplyFrame(*confirm, Frame{{0.5f, 0}, {-place.buttonsX, place.buttonsY}, size});
    if (ws::Object* cancel = card.FindChild(name + "CancelButton"))
        ApplyFrame(*cancel, Frame{{0.5f, 0}, {place.buttonsX, place.buttonsY}, size});
}

void SetFontSizes(ws::Object& object, int fontSize) {
    std::vector<ws::Text*> texts;
    // Hidden texts are included, so they already have the right size when shown later.
    object.GetComponentsInChildren<ws::Text>(texts, ws::IncludeInactive::Yes);
    for (ws::Text* text : texts)
        text->fontSize = fontSize;
}

} // namespace ScreenParts
