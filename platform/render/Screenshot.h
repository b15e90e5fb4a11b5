#pragma once

#include <string>

namespace ws {

// Draws the current engine's scene offscreen at width x height (the
// engine's screen size) and writes it as a PNG. False with a message in
// `error` when it cannot (nothing is logged, and whatever was at `path`
// stays: see ReplacingFile). One offscreen renderer is kept for each screen size
// in turn, so a run of screenshots reuses its textures; while it draws, text
// is laid out with its fonts' own metrics. Pictures come from the app's asset
// folders (AssetPaths::ForApp).
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

} // namespace ws
