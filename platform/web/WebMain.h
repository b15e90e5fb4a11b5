#pragma once

#include "platform/app/AppConfig.h"

namespace ws {

// The browser build's main. In a browser tab it keeps the app's config for
// the page, which starts the app (ws_web_start) once its fonts, manifest and
// first pictures are in, and then drives it frame by frame. Under node it
// runs the headless driver from the command line as the native app does
// (--headless --script FILE), so the same script gives the same trace.
int RunWebApp(int argc, char** argv, const AppConfig& config);

} // namespace ws
