#pragma once

#include <vector>

namespace ws {
struct AppConfig;
class Object;
} // namespace ws

// The few parts of the app that differ between the native build and the
// browser build, each defined once per build (NativePlatformParts.cpp,
// BrowserPlatformParts.cpp) so that the screens themselves stay the same.

// A lasting object only this platform has: its name and what it holds.
struct PlatformService {
    const char* name;
    void (*add)(ws::Object& object);
};

// Made by the home screen with the app's other lasting objects (natively: the
// crash-reporting start-up).
std::vector<PlatformService> PlatformServices();

// Fills in what this platform's engine layer offers the app beyond the
// screens (natively: offscreen screenshots).
void AddPlatformParts(ws::AppConfig& config);
