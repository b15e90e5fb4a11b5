#pragma once

#include <string>

namespace ws {

// Draws the current engine's scene offscreen at width x height (the
// engine's screen size) and writes it as a PNG. False with a message in
// `error` when it cannot. One offscreen surface is kept for the process, so
// a run of screenshots reuses its textures. Pictures come from the asset
// folders next to the binary, then the source tree's (WS_SOURCE_ASSETS when
// the build set it).
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

} // namespace ws
