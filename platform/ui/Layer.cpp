/*
 * Keeps a root layer's frame centred on the screen, sized and scaled for its units; without an
 * object or an engine, or on a nested object, the frame stays untouched.
 */
#include "platform/ui/Layer.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"

namespace ws {

float Layer::UnitScale() const {
    if (units == LayerUnits::ScreenPixels)
        return 1;
    const Engine* engine = Engine::CurrentOrNull();
    return engine ? engine->ScaleFactor() : 1;
}

void Layer::SetUnits(LayerUnits newUnits) {
    units = newUnits;
    FitToScreen();
}

void Layer::FitToScreen() {
    Object* object = GetObject();
    const Engine* engine = Engine::CurrentOrNull();
    if (!object || object->GetParent() || !engine)
        return;
    const float scale = UnitScale();
    const Vec2 screen{static_cast<float>(engine->ScreenWidth()), static_cast<float>(engine->ScreenHeight())};
    RectTransform& frame = object->Transform();
    frame.SetAnchors({0.5f, 0.5f});
    frame.pivot = {0.5f, 0.5f};
    frame.localRotation = 0;
    frame.localScale = {scale, scale, scale};
    // Dividing by the scale cancels localScale: at scale 0.5 a screen 1000 pixels wide gives a
    // frame of 2000 units.
    frame.sizeDelta = screen * (1.0f / scale);
    // A root's anchors sit at the screen origin, so this centres it on the screen.
    frame.anchoredPosition = screen * 0.5f;
}

} // namespace ws
