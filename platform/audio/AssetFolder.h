#pragma once

#include <filesystem>

namespace ws {

// The folder that holds the app's generated assets (speech/manifest.tsv and
// the clips). Looked for, in this order: the folder named by the environment
// variable WS_ASSET_DIR; "assets" next to the binary and in up to three
// folders above it (a build folder keeps its binaries in subfolders); the
// install folder <prefix>/share/wordstudy/assets for a binary in <prefix>/bin.
// Returns an empty path, after one log line, when none holds a manifest.
std::filesystem::path FindAssetFolder();

// The same search starting from a given binary folder, without the
// environment variable; for tests.
std::filesystem::path FindAssetFolderFrom(const std::filesystem::path& binaryFolder);

} // namespace ws
