#include "Screens/PlatformParts.h"

#include "platform/app/AppConfig.h"

// The browser has no crash-reporting service, and the page takes its own
// pictures of the canvas.
std::vector<PlatformService> PlatformServices() {
    return {};
}

void AddPlatformParts(ws::AppConfig&) {
}
