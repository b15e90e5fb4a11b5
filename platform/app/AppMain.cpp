#include "platform/app/AppMain.h"

#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/render/Screenshot.h"

#include <cstdio>

namespace ws {

int RunApp(int argc, char** argv, const AppConfig& config) {
    std::string error;
    const std::optional<AppOptions> options = AppOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "wordstudy: %s\n%s\n", error.c_str(), AppOptions::Usage());
        return 1;
    }
    if (config.useOptions)
        config.useOptions(*options);
    if (options->headless) {
        // Screenshots come from the offscreen renderer unless the app brings its own.
        AppConfig headless = config;
        if (!headless.screenshot)
            headless.screenshot = WriteScreenshot;
        return RunHeadless(*options, headless);
    }
    const NativeRunner runner = config.nativeRunner ? config.nativeRunner : DefaultNativeRunner();
    if (!runner) {
        std::fprintf(stderr,
                     "wordstudy: this build has no window yet; run it with --headless --script FILE\n");
        return 1;
    }
    return runner(*options, config);
}

} // namespace ws
