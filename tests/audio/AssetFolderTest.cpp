/*
 * Checks the search for the asset folder from a starting directory, on real folder trees under the
 * system's temporary directory. The fixture gives each test an empty root and deletes it
 * afterwards. What marks a folder as the right one is the manifest inside it, which MakeManifest
 * writes.
 */
#include "platform/audio/AssetFolder.h"

#include "platform/audio/ClipStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

class AssetFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("ws-asset-folder-" + std::to_string(getpid()));
        // A run that died before TearDown may have left its tree behind under the same id.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override { fs::remove_all(root); }

    void MakeManifest(const fs::path& assets) {
        // An ofstream does not create missing folders, so they must exist before the manifest is
        // written.
        fs::create_directories(assets / "speech");
        std::ofstream(assets / ws::ClipStore::ManifestPath) << "# empty\n";
    }

    fs::path root;
};

TEST_F(AssetFolderTest, FindsTheAssetsOfABuildFolderAboveTheBinary) {
    MakeManifest(root / "build" / "assets");
    fs::create_directories(root / "build" / "tests" / "audio");
    EXPECT_EQ(ws::FindAssetFolderFrom(root / "build" / "tests" / "audio"), root / "build" / "assets");
    EXPECT_EQ(ws::FindAssetFolderFrom(root / "build"), root / "build" / "assets");
}

TEST_F(AssetFolderTest, FindsTheInstallFolderOfABinaryInBin) {
    MakeManifest(root / "share" / "wordstudy" / "assets");
    fs::create_directories(root / "bin");
    EXPECT_EQ(ws::FindAssetFolderFrom(root / "bin"), root / "share" / "wordstudy" / "assets");
}

TEST_F(AssetFolderTest, FindsNothingWithoutAManifest) {
    // The folders have the right names but hold no manifest, and names alone must not match.
    fs::create_directories(root / "build" / "assets" / "speech");
    EXPECT_TRUE(ws::FindAssetFolderFrom(root / "build").empty());
}

} // namespace
