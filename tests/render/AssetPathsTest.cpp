/*
 * Checks how asset names and folders are resolved, using real directories on disk. The first test
 * looks up pictures and a font through a list of two folders, including names that must be
 * refused. The second builds a small install tree under the temp folder and compares the folder
 * list derived from it.
 */
#include "platform/render/AssetPaths.h"

#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <unistd.h>
#include <vector>

namespace ws {
namespace {

TEST(AssetPaths, PictureNamesResolveToSvgOrPngInsideTheArtFolder) {
    // This folder exists but holds nothing and is listed first, so finding "White" proves that the
    // search goes on to the next folder.
    const std::filesystem::path empty =
        std::filesystem::temp_directory_path() / "ws_render_asset_paths_empty";
    std::filesystem::create_directories(empty);
    const AssetPaths paths({empty, test::SourceFolder() / "tests" / "render" / "data"});

    const auto plain = paths.FindPicture("White");
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ("White.svg", plain->filename());
    const auto nested = paths.FindPicture("Demo/Star");
    ASSERT_TRUE(nested.has_value());
    EXPECT_EQ("Star.svg", nested->filename());
    // "Art/" names the art folder itself.
    EXPECT_EQ(nested, paths.FindPicture("Art/Demo/Star"));

    EXPECT_FALSE(paths.FindPicture("Nowhere").has_value());
    EXPECT_FALSE(paths.FindPicture("").has_value());
    // This path leaves the art folder and comes back to the picture found above, so it is refused
    // for its form, not for a missing file.
    EXPECT_FALSE(paths.FindPicture("../art/White").has_value());
    EXPECT_FALSE(paths.FindPicture("Demo/../../data/art/White").has_value());
    EXPECT_FALSE(
        paths.FindPicture((test::SourceFolder() / "tests/render/data/art/White").string()).has_value());
    EXPECT_FALSE(paths.FindFont("Nowhere").has_value());
    std::filesystem::remove_all(empty);
}

TEST(AssetPaths, AnAppTakesEveryFolderWithPicturesOrFontsBesideItsBinaryInstalledAndInTheSourceTree) {
    namespace fs = std::filesystem;
    const fs::path root = fs::temp_directory_path() / ("ws_render_asset_paths_" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path beside = root / "prefix" / "bin" / "assets";
    const fs::path installed = root / "prefix" / "share" / "wordstudy" / "assets";
    const fs::path source = root / "source" / "assets";
    // One folder gets fonts and the other two get art, so either kind must be enough. The expected
    // list also fixes the order: beside the binary, installed, source tree.
    fs::create_directories(beside / "fonts");
    fs::create_directories(installed / "art");
    fs::create_directories(source / "art");
    // Speech clips alone make no folder of pictures.
    fs::create_directories(root / "prefix" / "assets" / "speech");

    const AssetPaths paths = AssetPaths::ForBinary(root / "prefix" / "bin", source);
    EXPECT_EQ(paths.Folders(), (std::vector<fs::path>{beside, installed, source}));
    fs::remove_all(root);
}

} // namespace
} // namespace ws
