#pragma once

// What every renderer does first in a frame: map the screen onto its
// output, and walk the images and texts that are drawn, in drawing order.

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"

#include <cstddef>

namespace ws {

// Screen pixels (y up) to the pixels of an output of the given size (y
// down). The screen's size is the engine's; the two sizes differ only until
// the engine is told of a resize.
inline Affine2D ScreenToOutputPixels(int outputWidth, int outputHeight) {
    const Engine* engine = Engine::CurrentOrNull();
    const float screenWidth =
        engine ? static_cast<float>(engine->ScreenWidth()) : static_cast<float>(outputWidth);
    const float screenHeight =
        engine ? static_cast<float>(engine->ScreenHeight()) : static_cast<float>(outputHeight);
    const float sx = static_cast<float>(outputWidth) / screenWidth;
    const float sy = static_cast<float>(outputHeight) / screenHeight;
    return {sx, 0, 0, -sy, 0, static_cast<float>(outputHeight)};
}

// Calls `onImage` for every drawn image and `onText` for every drawn text of
// the scene, in drawing order.
template <class OnImage, class OnText>
void VisitDrawnGraphics(const Scene& scene, OnImage&& onImage, OnText&& onText) {
    VisitDrawnObjects(scene, [&](Layer&, Object& object) {
        for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
            const Component* component = object.GetComponentAt(i);
            if (const auto* image = ComponentAs<Image>(component); image && image->IsDrawn())
                onImage(*image);
            else if (const auto* text = ComponentAs<Text>(component); text && text->IsDrawn())
                onText(*text);
        }
    });
}

} // namespace ws
