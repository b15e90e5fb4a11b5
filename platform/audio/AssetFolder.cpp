/*
 * Finds the first folder that holds a clip manifest and loads the clips it lists. The two searches
 * share the test for a folder and differ in where their list of folders comes from; the one for
 * the running app also logs when the environment variable or the whole search leads nowhere. With
 * no folder found, the caller gets an empty store.
 */
#include "platform/audio/AssetFolder.h"

#include "platform/core/AssetFolders.h"
#include "platform/core/Log.h"

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace ws {
namespace {

// Something is in the manifest's place, or cannot be looked at: the clip
// store then says what is wrong with it, rather than the search passing
// over it as if it were not there.
bool HoldsManifest(const std::filesystem::path& folder) {
    std::error_code error;
    const std::filesystem::file_status status =
        std::filesystem::status(folder / ClipStore::ManifestPath, error);
    if (std::filesystem::exists(status))
        return true;
    // An absent file and one whose status cannot be got may both fail the test above, so the error
    // tells them apart: a refused permission counts as holding a manifest, a missing file or a
    // path through a non-folder does not.
    return error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory;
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

ClipStore LoadClipsFrom(const std::filesystem::path& folder) {
    ClipStore store;
    // After a failed Load there are no clips to check, but the store is still returned, with the
    // reason in its Errors().
    if (store.Load(folder))
        store.CheckFiles();
    return store;
}

ClipStore LoadAssetFolderClips() {
    const std::filesystem::path folder = FindAssetFolder();
    // An empty path must not reach Load: joined with the manifest's relative path, it would look
    // in the working directory.
    return folder.empty() ? ClipStore() : LoadClipsFrom(folder);
}

} // namespace ws
