// The engine's part in a change of screen size: kept apart from the frame
// loop, which calls ApplyLayoutChange once at the start of every frame.

#include "platform/core/Engine.h"
#include "platform/core/LayoutReceiver.h"

#include <algorithm>
#include <cmath>

namespace ws {

float Engine::ScaleFactor() const {
    return static_cast<float>(std::min(screenWidth, screenHeight)) / DesignHeight;
}

void Engine::SetPixelRatio(float ratio) {
    const float r = std::isfinite(ratio) && ratio > 0 ? ratio : 1;
    if (r == pixelRatio)
        return;
    pixelRatio = r;
    layoutChangePending = currentScreen >= 0;
}

void Engine::ApplyLayoutChange() {
    if (!layoutChangePending)
        return;
    layoutChangePending = false;
    // In the old layout first: a dragged tile goes home and a flight lands
    // where it was going; then everything takes the new layout's frames.
    if (pointerInput)
        pointerInput->EndGesturesForLayoutChange();
    if (timePhase)
        timePhase->FinishMovingTweens();
    scene.FlushDestruction();
    TellLayoutReceivers(scene);
}

} // namespace ws
