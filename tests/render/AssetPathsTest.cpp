#include "platform/render/AssetPaths.h"

#include "tests/render/RenderTestSupport.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

TEST(AssetPaths, PictureNamesResolveToSvgOrPngInsideTheArtFolder) {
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
    EXPECT_FALSE(paths.FindPicture("../art/White").has_value());
    EXPECT_FALSE(paths.FindPicture("Demo/../../data/art/White").has_value());
    EXPECT_FALSE(
        paths.FindPicture((test::SourceFolder() / "tests/render/data/art/White").string()).has_value());
    EXPECT_FALSE(paths.FindFont("Nowhere").has_value());
    std::filesystem::remove_all(empty);
}

} // namespace
} // namespace ws
