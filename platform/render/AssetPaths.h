#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ws {

// Resolves resource names to files inside a list of asset folders, the first
// folder that holds the file winning. A picture named "Home/Background" is
// <folder>/art/Home/Background.svg or .png; a leading "Art/" in the name is
// the art folder itself. Names that would leave the folder (absolute, or with
// "..") resolve to nothing.
class AssetPaths {
public:
    AssetPaths() = default;
    explicit AssetPaths(std::vector<std::filesystem::path> folders) : roots(std::move(folders)) {}

    void AddFolder(std::filesystem::path folder) { roots.push_back(std::move(folder)); }
    const std::vector<std::filesystem::path>& Folders() const { return roots; }

    // When nothing is found but a candidate is there and cannot be used (a
    // folder in its place, no permission to look), `problem` says so, so
    // that the caller does not report it as missing.
    std::optional<std::filesystem::path> FindPicture(std::string_view name,
                                                     std::string* problem = nullptr) const;
    // <folder>/fonts/<name>.ttf or .otf.
    std::optional<std::filesystem::path> FindFont(std::string_view name,
                                                  std::string* problem = nullptr) const;

    // The running app's asset folders that hold pictures or fonts, in the
    // order of AssetSearchFolders, the source tree's assets (known when the
    // build was set up) last.
    static AssetPaths ForApp();
    // The same for a binary in `binaryFolder`, without the environment
    // variable and with `sourceAssets` last; for tests.
    static AssetPaths ForBinary(const std::filesystem::path& binaryFolder,
                                const std::filesystem::path& sourceAssets);

private:
    std::optional<std::filesystem::path> FindIn(std::string_view subfolder, std::string_view name,
                                                std::initializer_list<std::string_view> extensions,
                                                std::string* problem) const;

    std::vector<std::filesystem::path> roots;
};

} // namespace ws
