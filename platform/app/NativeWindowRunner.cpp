/*
 * Turns the command line's options into window settings, seeds the random numbers, then opens the
 * window and runs the app in it.
 */
#include "platform/app/AppOptions.h"
#include "platform/app/NativeWindow.h"
#include "platform/core/Random.h"

#include <cstdio>

namespace ws {

int RunNativeWindow(const AppOptions& options, const AppConfig& config) {
    NativeWindowSettings settings;
    settings.fullScreen = !options.windowed;
    settings.width = options.windowWidth;
    settings.height = options.windowHeight;
    settings.renderer = options.renderer;
    settings.scanSeconds = options.scanSeconds;
    // Asks whether a seed was given, not what it is, so 0 counts too.
    Random::Seed(options.seed ? *options.seed : Random::FreshSeed());
    NativeWindow app(settings);
    std::string error;
    if (!app.Open(config, error)) {
        std::fprintf(stderr, "wordstudy: %s\n", error.c_str());
        return 1;
    }
    return app.Run(config);
}

} // namespace ws
