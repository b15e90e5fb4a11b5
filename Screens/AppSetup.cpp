#include "Screens/AppSetup.h"

#include "Screens/AppScreens.h"

#include "Scripts/AudioSource.h"
#include "Scripts/ContentValidation.h"
#include "Scripts/ModelDump.h"

#include "platform/core/Engine.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/ui/FontMetrics.h"

#include <memory>
#include <vector>

namespace {

// Draws the current screen offscreen into a PNG. Text is laid out with the
// drawn fonts' own metrics while the picture is made, so that the picture
// shows the text as a window would.
bool Screenshot(const std::string& path, int width, int height, std::string& error) {
    // One renderer per screen size: the renderer's font metrics are
    // installed for the drawing below, and a renderer that resized itself
    // would replace them.
    static std::unique_ptr<ws::OffscreenRenderer> renderer;
    if (!renderer || renderer->Width() != width || renderer->Height() != height) {
        renderer.reset();
        renderer = std::make_unique<ws::OffscreenRenderer>(width, height, ws::AssetPaths::ForApp());
    }
    if (!renderer->IsReady()) {
        error = "the offscreen renderer could not be set up";
        return false;
    }
    ws::Engine* engine = ws::Engine::CurrentOrNull();
    if (!engine) {
        error = "no engine is running";
        return false;
    }
    const ws::FontMetrics* previous = &ws::FontMetrics::Current();
    if (ws::SdlRenderer* drawing = renderer->GetRenderer())
        ws::FontMetrics::SetCurrent(&drawing->Metrics());
    const bool written = renderer->Screenshot(engine->GetScene(), path);
    ws::FontMetrics::SetCurrent(previous);
    if (!written)
        error = "the picture could not be written";
    return written;
}

} // namespace

std::optional<std::string> CheckContentTables() {
    const std::vector<std::string> faults = ValidateContentTables();
    if (faults.empty())
        return std::nullopt;
    std::string message = "the content tables are broken:";
    for (const std::string& fault : faults)
        message += " " + fault + ";";
    return message;
}

ws::AppConfig WordStudyConfig() {
    ws::AppConfig config;
    config.startupCheck = CheckContentTables;
    config.registerScreens = RegisterAppScreens;
    config.useAudioOutput = [](ws::AudioOutput* output) {
        AudioSource::SetAppBackend(output);
    };
    config.dumpModel = DumpModelJson;
    config.screenshot = Screenshot;
    return config;
}
