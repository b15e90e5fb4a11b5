#include "platform/render/Screenshot.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/OffscreenRenderer.h"

#include <memory>

namespace ws {

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
    Engine* engine = Engine::CurrentOrNull();
    if (!engine) {
        error = "no engine is running";
        return false;
    }
    static std::unique_ptr<OffscreenRenderer> offscreen;
    if (!offscreen)
        offscreen = std::make_unique<OffscreenRenderer>(width, height, AssetPaths::ForApp());
    if (engine->ScreenWidth() != width || engine->ScreenHeight() != height) {
        error = "the screen is " + std::to_string(engine->ScreenWidth()) + "x" +
                std::to_string(engine->ScreenHeight()) + ", not " + std::to_string(width) + "x" +
                std::to_string(height);
        return false;
    }
    // Failures are logged by the renderer too; the caller gets the gist.
    if (!offscreen->Screenshot(engine->GetScene(), path)) {
        error = offscreen->IsReady() ? "the PNG could not be written" : "offscreen drawing is not available";
        return false;
    }
    return true;
}

} // namespace ws
