#include "platform/audio/AssetFolder.h"

#include "platform/core/AssetFolders.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace ws {
namespace {

bool HoldsManifest(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / ClipStore::ManifestPath, error);
}

std::filesystem::path FirstWithManifest(const std::vector<std::filesystem::path>& folders) {
    for (const std::filesystem::path& folder : folders)
        if (HoldsManifest(folder))
            return folder;
    return {};
}

} // namespace

std::filesystem::path FindAssetFolderFrom(const std::filesystem::path& binaryFolder) {
    return FirstWithManifest(AssetSearchFoldersFrom(binaryFolder));
}

std::filesystem::path FindAssetFolder() {
    if (const char* named = std::getenv(AssetFolderVariable);
        named != nullptr && *named && !HoldsManifest(named))
        Log::Once(LogLevel::Warning, "asset-folder-env",
                  std::string(AssetFolderVariable) + " names no folder with " +
                      std::string(ClipStore::ManifestPath));
    std::filesystem::path found = FirstWithManifest(AssetSearchFolders());
    if (found.empty())
        Log::Once(LogLevel::Warning, "asset-folder-missing",
                  "no asset folder with " + std::string(ClipStore::ManifestPath) + " near " +
                      RunningBinaryFolder().string() + ": the app runs silent");
    return found;
}

ClipStore LoadAssetFolderClips() {
    ClipStore store;
    const std::filesystem::path folder = FindAssetFolder();
    if (!folder.empty())
        store.Load(folder);
    return store;
}

} // namespace ws
