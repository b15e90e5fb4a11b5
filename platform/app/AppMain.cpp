#include "platform/app/AppMain.h"

#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessDriver.h"
#include "platform/render/Screenshot.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>

namespace ws {

int RunApp(int argc, char** argv, const AppConfig& config) {
#ifdef __GLIBC__
    // Each of the renderer's rasterising threads would get a heap of its
    // own from the C library, which keeps what was freed in it: over a
    // morning of screens the process grew to three times its size at the
    // start. One heap for all stays near the memory in use.
    mallopt(M_ARENA_MAX, 1);
#endif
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
