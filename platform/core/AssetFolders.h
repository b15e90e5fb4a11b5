#pragma once

#include <filesystem>
#include <vector>

namespace ws {

// The environment variable that names an asset folder to search first.
inline constexpr const char* AssetFolderVariable = "WS_ASSET_DIR";

// The folders the app keeps its assets in, in the order they are searched,
// each listed once and only when it exists: the folder named by WS_ASSET_DIR;
// "assets" next to the binary and in up to three folders above it (a build
// folder keeps its binaries in subfolders); <prefix>/share/wordstudy/assets
// for a binary in <prefix>/bin; last `sourceAssets`, the source tree's assets
// as the build knew them (empty for none). Speech clips and pictures are both
// looked for here, each in the folders that hold them.
std::vector<std::filesystem::path> AssetSearchFolders(const std::filesystem::path& sourceAssets = {});

// The same search from a given binary folder, without the environment
// variable; for tests.
std::vector<std::filesystem::path> AssetSearchFoldersFrom(const std::filesystem::path& binaryFolder,
                                                          const std::filesystem::path& sourceAssets = {});

// The folder of the running binary; the current folder where the system does
// not say.
std::filesystem::path RunningBinaryFolder();

} // namespace ws
