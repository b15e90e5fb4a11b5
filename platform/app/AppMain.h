#pragma once

#include "platform/app/AppConfig.h"

namespace ws {

// The app's main: parses the command line (AppOptions) and runs the headless
// driver for --headless, the native runner otherwise. Returns the exit
// status: 1 for bad arguments or when this build has no native runner.
int RunApp(int argc, char** argv, const AppConfig& config);

} // namespace ws
