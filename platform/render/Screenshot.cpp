#include "platform/render/Screenshot.h"

#include "platform/core/Engine.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/ui/FontMetrics.h"

#include <memory>

namespace ws {

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        error = "no engine is running";
        return false;
    }
    if (engine->ScreenWidth() != width || engine->ScreenHeight() != height) {
        error = "the screen is " + std::to_string(engine->ScreenWidth()) + "x" +
                std::to_string(engine->ScreenHeight()) + ", not " + std::to_string(width) + "x" +
                std::to_string(height);
        return false;
    }
    // One renderer per screen size: the renderer's font metrics are
    // installed for the drawing below, and a renderer that resized itself
    // would replace them.
    static std::unique_ptr<OffscreenRenderer> offscreen;
    if (!offscreen || offscreen->Width() != width || offscreen->Height() != height) {
        offscreen.reset();
        offscreen = std::make_unique<OffscreenRenderer>(width, height, AssetPaths::ForApp());
    }
    if (!offscreen->IsReady()) {
        error = "offscreen drawing is not available";
        return false;
    }
    // Text is laid out with the drawn fonts' own metrics while the picture is
    // made, so that the picture shows the text as a window would.
    const FontMetrics* previous = &FontMetrics::Current();
    if (SdlRenderer* drawing = offscreen->GetRenderer())
        FontMetrics::SetCurrent(&drawing->Metrics());
    // The caller reports a failure (once): nothing is logged here.
    const bool written = offscreen->Screenshot(engine->GetScene(), path, error);
    FontMetrics::SetCurrent(previous);
    return written;
}

} // namespace ws
