#include "Screens/PlatformParts.h"

#include "Scripts/CrashReportingStartup.h"

#include "platform/app/AppConfig.h"
#include "platform/core/Object.h"
#include "platform/render/Screenshot.h"

std::vector<PlatformService> PlatformServices() {
    return {{"CrashReportingStartup", [](ws::Object& object) {
                 object.AddComponent<CrashReportingStartup>();
             }}};
}

void AddPlatformParts(ws::AppConfig& config) {
    config.screenshot = ws::WriteScreenshot;
}
