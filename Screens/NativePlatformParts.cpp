#include "Screens/PlatformParts.h"

#include "Scripts/CrashReportingStartup.h"

#include "platform/app/AppConfig.h"
#include "platform/core/Object.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/Screenshot.h"
#include "platform/render/TtfFontMetrics.h"

std::vector<PlatformService> PlatformServices() {
    return {{"CrashReportingStartup", [](ws::Object& object) {
                 object.AddComponent<CrashReportingStartup>();
             }}};
}

void AddPlatformParts(ws::AppConfig& config) {
    config.screenshot = ws::WriteScreenshot;
    config.textMetrics = [] {
        // Made once and kept for the process: the same font files the
        // renderers draw with, so a headless layout is the window's layout.
        static ws::FontLibrary* fonts = new ws::FontLibrary(ws::AssetPaths::ForApp());
        static const ws::TtfFontMetrics* metrics = new ws::TtfFontMetrics(*fonts);
        return static_cast<const ws::FontMetrics*>(metrics);
    };
}
