/*
 * Checks how font loading falls back when files exist but cannot be opened. The fixture writes
 * broken font files to a temp folder and asks a default library for a system font to serve as the
 * working one. The tests then list families in order of preference and check both the fonts opened
 * and the number of log lines.
 */
#include "platform/render/FontLibrary.h"
#include "tests/audio/LogCapture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace ws {
namespace {

namespace fs = std::filesystem;

class FontLibraryTest : public testing::Test {
protected:
    FontLibraryTest() {
        folder = fs::temp_directory_path() / ("wordstudy-fonts-" + std::to_string(::getpid()));
        fs::create_directories(folder);
        // The file exists and has a plausible size, but one repeated byte makes no font, so the
        // failure comes on opening it, not on finding it.
        std::ofstream(folder / "Broken-Regular.ttf") << std::string(4000, '\x02');
        std::ofstream(folder / "Broken-Bold.ttf") << "";
        FontLibrary system;
        real = system.FileFor("");
    }
    ~FontLibraryTest() override { fs::remove_all(folder); }

    fs::path folder;
    fs::path real;
};

TEST_F(FontLibraryTest, AFamilyWhoseFilesCannotBeOpenedGivesWayToTheNextOnceReported) {
    // Without a system font the "Real" family would have no file, and the fallback could not be
    // tested.
    if (real.empty())
        GTEST_SKIP() << "no system font to fall back to";
    LogCapture log;
    FontLibrary fonts(
        {}, {{"Broken", folder / "Broken-Regular.ttf", folder / "Broken-Bold.ttf"}, {"Real", real, real}});
    // The second round repeats the same requests, so the counts of one below show that a failure
    // is not reported again.
    for (int round = 0; round < 2; ++round) {
        EXPECT_NE(fonts.Open("", 20), nullptr);
        EXPECT_NE(fonts.Open("Title Bold", 30), nullptr);
    }
    EXPECT_EQ(fonts.FileFor(""), real);
    EXPECT_EQ(fonts.FileFor("Title Bold"), real);
    EXPECT_EQ(log.CountContaining("font " + (folder / "Broken-Regular.ttf").string() +
                                  " cannot be opened (Couldn't load font file): text is set in " +
                                  real.string()),
              1);
    EXPECT_EQ(log.CountContaining("font " + (folder / "Broken-Bold.ttf").string() + " cannot be opened"), 1);
    // Two broken files give two lines in total, so nothing else may be logged.
    EXPECT_EQ(log.lines.size(), 2u);
}

TEST_F(FontLibraryTest, WithEveryFileBrokenTextIsNotDrawnAndThatIsSaidOnce) {
    LogCapture log;
    FontLibrary fonts({}, {{"Broken", folder / "Broken-Regular.ttf", folder / "Broken-Regular.ttf"}});
    EXPECT_EQ(fonts.Open("", 20), nullptr);
    // A different size of the same broken file must not bring a second report.
    EXPECT_EQ(fonts.Open("", 24), nullptr);
    EXPECT_TRUE(fonts.FileFor("").empty());
    EXPECT_EQ(log.CountContaining("text is set in no font (not drawn)"), 1);
}

} // namespace
} // namespace ws
