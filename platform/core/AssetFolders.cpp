/*
 * Builds the ordered list of asset folders that exist. AssetSearchFolders puts the folder from the
 * environment first, then merges in the list that AssetSearchFoldersFrom derives from the binary's
 * location. Both filter through AddIfFolder, so a repeated folder keeps its earliest place.
 */
#include "platform/core/AssetFolders.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace ws {
namespace {

void AddIfFolder(std::vector<std::filesystem::path>& folders, const std::filesystem::path& folder) {
    std::error_code error;
    // The error_code form makes an unreadable path count as no folder instead of throwing.
    // Duplicates are compared as paths, so two spellings of one folder both stay.
    if (!folder.empty() && std::filesystem::is_directory(folder, error) &&
        std::find(folders.begin(), folders.end(), folder) == folders.end())
        folders.push_back(folder);
}

} // namespace

std::filesystem::path RunningBinaryFolder() {
    std::error_code error;
    // Linux names the running binary here; elsewhere the current folder serves.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && self.has_parent_path())
        return self.parent_path();
    return std::filesystem::current_path(error);
}

std::vector<std::filesystem::path> AssetSearchFoldersFrom(const std::filesystem::path& binaryFolder,
                                                          const std::filesystem::path& sourceAssets) {
    std::vector<std::filesystem::path> folders;
    std::filesystem::path folder = binaryFolder;
    // From /p/build/bin/debug this tries assets there, then in /p/build/bin, /p/build and /p. The
    // root is its own parent, which ends the climb early.
    for (int up = 0; up <= 3 && !folder.empty(); ++up) {
        AddIfFolder(folders, folder / "assets");
        if (!folder.has_parent_path() || folder.parent_path() == folder)
            break;
        folder = folder.parent_path();
    }
    AddIfFolder(folders, binaryFolder.parent_path() / "share" / "wordstudy" / "assets");
    AddIfFolder(folders, sourceAssets);
    return folders;
}

std::vector<std::filesystem::path> AssetSearchFolders(const std::filesystem::path& sourceAssets) {
    std::vector<std::filesystem::path> folders;
    if (const char* named = std::getenv(AssetFolderVariable); named != nullptr && *named)
        AddIfFolder(folders, named);
    for (std::filesystem::path& folder : AssetSearchFoldersFrom(RunningBinaryFolder(), sourceAssets))
        AddIfFolder(folders, folder);
    return folders;
}

} // namespace ws
