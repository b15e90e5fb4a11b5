#include "platform/render/AssetPaths.h"

#include <system_error>

namespace ws {

namespace {

bool IsSafeRelative(const std::filesystem::path& path) {
    if (path.empty() || path.is_absolute() || path.has_root_name())
        return false;
    for (const auto& part : path)
        if (part == "..")
            return false;
    return true;
}

std::filesystem::path BinaryFolder() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error && self.has_parent_path())
        return self.parent_path();
    return std::filesystem::current_path(error);
}

} // namespace

std::optional<std::filesystem::path>
AssetPaths::FindIn(std::string_view subfolder, std::string_view name,
                   std::initializer_list<std::string_view> extensions) const {
    std::string_view relative = name;
    constexpr std::string_view artPrefix = "Art/";
    if (subfolder == "art" && relative.substr(0, artPrefix.size()) == artPrefix)
        relative.remove_prefix(artPrefix.size());
    const std::filesystem::path path(relative);
    if (!IsSafeRelative(path))
        return std::nullopt;
    std::error_code error;
    for (const auto& root : roots)
        for (const std::string_view extension : extensions) {
            std::filesystem::path candidate = root / subfolder / path;
            candidate += extension;
            if (std::filesystem::is_regular_file(candidate, error))
                return candidate;
        }
    return std::nullopt;
}

std::optional<std::filesystem::path> AssetPaths::FindPicture(std::string_view name) const {
    return FindIn("art", name, {".svg", ".png"});
}

std::optional<std::filesystem::path> AssetPaths::FindFont(std::string_view name) const {
    return FindIn("fonts", name, {".ttf", ".otf"});
}

AssetPaths AssetPaths::ForBinary(const std::filesystem::path& fallback) {
    AssetPaths paths;
    std::error_code error;
    std::filesystem::path folder = BinaryFolder();
    for (int up = 0; up <= 3 && !folder.empty(); ++up) {
        if (std::filesystem::is_directory(folder / "assets" / "art", error))
            paths.AddFolder(folder / "assets");
        if (!folder.has_parent_path() || folder.parent_path() == folder)
            break;
        folder = folder.parent_path();
    }
    if (!fallback.empty() && std::filesystem::is_directory(fallback, error))
        paths.AddFolder(fallback);
    return paths;
}

} // namespace ws
