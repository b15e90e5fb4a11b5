/*
 * Turns a resource name into the path of an existing file by trying each root folder with each
 * allowed extension. Pictures and fonts share one search and differ only in subfolder and
 * extensions. The factory functions take the candidate folders from AssetSearchFolders or
 * AssetSearchFoldersFrom and keep, in the same order, those that have an art or a fonts folder.
 */
#include "platform/render/AssetPaths.h"

#include "platform/core/AssetFolders.h"

#include <system_error>

#ifndef WS_SOURCE_ASSETS
#define WS_SOURCE_ASSETS ""
#endif

namespace ws {

namespace {

// Judges the name by its components without touching the disk: "a/../b" is refused although it
// would stay inside, while "a..b" passes. The root name test catches Windows names such as "C:x",
// which have a drive but are not absolute.
bool IsSafeRelative(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name())
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

// One of the two subfolders is enough. With the error code overload, a folder that cannot be
// examined is left out instead of throwing.
AssetPaths WithPicturesOrFonts(const std::vector<std::filesystem::path>& folders) {
    AssetPaths paths;
    std::error_code error;
    for (const std::filesystem::path& folder : folders)
        if (std::filesystem::is_directory(folder / "art", error) ||
            std::filesystem::is_directory(folder / "fonts", error))
            paths.AddFolder(folder);
    return paths;
}

} // namespace

std::optional<std::filesystem::path> AssetPaths::FindIn(std::string_view subfolder, std::string_view name,
                                                        std::initializer_list<std::string_view> extensions,
                                                        std::string* problem) const {
    std::string_view relative = name;
    constexpr std::string_view artPrefix = "Art/";
    if (subfolder == "art" && relative.substr(0, artPrefix.size()) == artPrefix)
        relative.remove_prefix(artPrefix.size());
    const std::filesystem::path path(relative);
    if (!IsSafeRelative(path))
        return std::nullopt;
    std::string firstProblem;
    // Folders are the outer loop, so a .png in the first folder wins over an .svg in the second.
    for (const auto& root : roots)
        for (const std::string_view extension : extensions) {
            // The extension is added as plain text, so a dot in the name survives: "v1.5" becomes
            // "v1.5.svg", where replacing the extension would lose the ".5".
            std::filesystem::path candidate = root / subfolder / path;
            candidate += extension;
            std::error_code error;
            const std::filesystem::file_status status = std::filesystem::status(candidate, error);
            if (std::filesystem::is_regular_file(status))
                return candidate;
            // A later folder may still hold a usable copy; the first
            // unusable one is what a failed search reports.
            if (!firstProblem.empty())
                continue;
            // These two errors mean plain absence and are not reported as a problem.
            if (error && error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
                firstProblem = candidate.string() + " cannot be looked at: " + error.message();
            else if (std::filesystem::exists(status))
                firstProblem =
                    candidate.string() + (std::filesystem::is_directory(status) ? " is a folder, not a file"
                                                                                : " is not a regular file");
        }
    // Written only when the search itself fails, and then empty if every candidate was simply
    // absent. A hit or a refused name leaves the caller's string as it was.
    if (problem)
        *problem = firstProblem;
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetPaths::FindPicture(std::string_view name,
                                                             std::string* problem) const {
    return FindIn("art", name, {".svg", ".png"}, problem);
}

std::optional<std::filesystem::path> AssetPaths::FindFont(std::string_view name, std::string* problem) const {
    return FindIn("fonts", name, {".ttf", ".otf"}, problem);
}

AssetPaths AssetPaths::ForApp() {
    return WithPicturesOrFonts(AssetSearchFolders(WS_SOURCE_ASSETS));
}

AssetPaths AssetPaths::ForBinary(const std::filesystem::path& binaryFolder,
                                 const std::filesystem::path& sourceAssets) {
    return WithPicturesOrFonts(AssetSearchFoldersFrom(binaryFolder, sourceAssets));
}

} // namespace ws
