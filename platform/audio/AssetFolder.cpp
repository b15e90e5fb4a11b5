#include "platform/audio/AssetFolder.h"

#include "platform/audio/ClipStore.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <system_error>

namespace ws {
namespace {

bool HoldsManifest(const std::filesystem::path& folder) {
    std::error_code error;
    return std::filesystem::is_regular_file(folder / ClipStore::ManifestPath, error);
}

std::filesystem::path BinaryFolder() {
    std::error_code error;
    // Linux names the running binary here; elsewhere the current folder serves.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && self.has_parent_path())
        return self.parent_path();
    return std::filesystem::current_path(error);
}

} // namespace

std::filesystem::path FindAssetFolderFrom(const std::filesystem::path& binaryFolder) {
    std::filesystem::path folder = binaryFolder;
    for (int up = 0; up <= 3 && !folder.empty(); ++up) {
        if (HoldsManifest(folder / "assets"))
            return folder / "assets";
        if (!folder.has_parent_path() || folder.parent_path() == folder)
            break;
        folder = folder.parent_path();
    }
    const std::filesystem::path installed = binaryFolder.parent_path() / "share" / "wordstudy" / "assets";
    if (HoldsManifest(installed))
        return installed;
    return {};
}

std::filesystem::path FindAssetFolder() {
    if (const char* overrideFolder = std::getenv("WS_ASSET_DIR");
        overrideFolder != nullptr && *overrideFolder) {
        if (HoldsManifest(overrideFolder))
            return overrideFolder;
        Log::Once(LogLevel::Warning, "asset-folder-env",
                  std::string("WS_ASSET_DIR names no folder with ") + std::string(ClipStore::ManifestPath));
    }
    const std::filesystem::path binaryFolder = BinaryFolder();
    std::filesystem::path found = FindAssetFolderFrom(binaryFolder);
    if (found.empty())
        Log::Once(LogLevel::Warning, "asset-folder-missing",
                  "no asset folder with " + std::string(ClipStore::ManifestPath) + " near " +
                      binaryFolder.string() + ": the app runs silent");
    return found;
}

} // namespace ws
