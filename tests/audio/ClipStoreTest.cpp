/*
 * Checks how manifest text becomes a table of clip names, files and lengths, and what happens to
 * names and rows that are refused. Some tests give text to Parse, or to BeginParse and then
 * ParseRows until it returns false; others go through Load and the disk, or build a store with
 * FromLengths. Bad rows collect in Errors while the good ones stay usable, and LogCapture holds
 * the messages so that they can be counted.
 */
#include "platform/audio/ClipStore.h"

#include "tests/audio/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using ws::ClipStore;

TEST(ClipStore, RefusesNamesThatCouldLeaveTheAssetFolder) {
    // The NUL is appended as a char, because a plain literal holding it would be cut there when
    // converted to std::string.
    const std::string withNul = std::string("Audio/a") + '\0' + "b";
    const std::string bad[] = {"",          "/etc/passwd", "../secret", "Audio/../../secret", "Audio/..",
                               "./Audio/x", "Audio//x",    "Audio/x/",  "Audio\\..\\x",       "C:/Windows/x",
                               "Audio/\nx", withNul};
    for (const std::string& name : bad)
        EXPECT_FALSE(ClipStore::IsSafeRelativeName(name)) << "accepted \"" << name << "\"";

    // Two dots inside a segment are allowed, as in a..b; only a segment that is nothing but dots
    // could climb out of the folder.
    for (const char* name : {"Audio/General/QV_Home_Help_10", "Audio/General/QV_LXC_Horn-Splash_67", "x",
                             "speech/Audio/LXC/Week_6/QV_LXC_W6_60_bird.opus", "a..b/c"})
        EXPECT_TRUE(ClipStore::IsSafeRelativeName(name)) << "refused \"" << name << "\"";
}

TEST(ClipStore, ParsesRowsAndResolvesFilesInsideTheFolder) {
    LogCapture log;
    ClipStore store;
    // The text mixes a comment, a row ending in CR LF, a blank line and a last row without a
    // newline. None of these may count as an error.
    store.Parse("# comment\n"
                "Audio/General/QV_Home_Help_10\tspeech/Audio/General/QV_Home_Help_10.opus\t6.974\r\n"
                "\n"
                "Audio/LXC/Week_6/QV_LXC_W6_60_bird\tspeech/bird.opus\t0.585",
                "assets", "manifest");
    EXPECT_TRUE(store.Errors().empty());
    ASSERT_EQ(store.Size(), 2u);
    const ws::Clip* clip = store.Find("Audio/General/QV_Home_Help_10");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->file, std::filesystem::path("assets/speech/Audio/General/QV_Home_Help_10.opus"));
    EXPECT_DOUBLE_EQ(store.Length("Audio/LXC/Week_6/QV_LXC_W6_60_bird"), 0.585);
    // One letter off a known name: the length of an unknown clip is negative, which no accepted
    // row can give.
    EXPECT_LT(store.Length("Audio/LXC/Week_6/QV_LXC_W6_60_burd"), 0.0);
    EXPECT_TRUE(log.lines.empty());
}

TEST(ClipStore, ReportsEveryBadRowWithItsLineAndKeepsTheGoodOnes) {
    LogCapture log;
    ClipStore store;
    store.Parse("good\tspeech/good.opus\t1.0\n"
                "two fields\tonly\n"
                "../up\tspeech/up.opus\t1.0\n"
                "escape\t../../etc/passwd\t1.0\n"
                "absolute\t/etc/passwd\t1.0\n"
                "zero\tspeech/zero.opus\t0\n"
                "words\tspeech/words.opus\tlong\n"
                "inf\tspeech/inf.opus\tinf\n"
                "good\tspeech/again.opus\t2.0\n",
                "assets", "manifest");
    ASSERT_EQ(store.Errors().size(), 8u);
    for (std::size_t i = 0; i < store.Errors().size(); ++i)
        EXPECT_EQ(store.Errors()[i].line, static_cast<int>(i) + 2);
    EXPECT_EQ(store.Size(), 1u);
    // The first row of a name wins: 1.0 stays and the later 2.0 is dropped.
    EXPECT_DOUBLE_EQ(store.Length("good"), 1.0);
    EXPECT_EQ(log.CountContaining("manifest line 4: refused file"), 1);
}

TEST(ClipStore, AManifestParsedInPartsEndsAsOneParsedAtOnce) {
    LogCapture log;
    const std::string text = "# comment\n"
                             "a\tspeech/a.opus\t1.0\n"
                             "\n"
                             "bad row\n"
                             "b\tspeech/b.opus\t2.0\n"
                             "a\tspeech/again.opus\t3.0\n"
                             "c\tspeech/c.opus\t0.5";
    ClipStore whole;
    whole.Parse(text, "assets", "manifest");
    for (const std::size_t lines : {1u, 2u, 4u, 100u}) {
        ClipStore parts;
        parts.BeginParse("assets");
        int calls = 1;
        while (parts.ParseRows(text, "manifest", lines))
            ++calls;
        // This is 7 / lines rounded up: parts of 1, 2, 4 and 100 lines take 7, 4, 2 and 1 calls.
        // The call that reads the last line already returns false, so there is no extra empty call
        // at the end.
        EXPECT_EQ(calls, static_cast<int>((7 + lines - 1) / lines)) << lines << " lines a part";
        ASSERT_EQ(parts.Size(), whole.Size());
        for (const auto& [name, clip] : whole.Clips()) {
            const ws::Clip* same = parts.Find(name);
            ASSERT_NE(same, nullptr) << name;
            EXPECT_EQ(same->file, clip.file);
            EXPECT_DOUBLE_EQ(same->seconds, clip.seconds);
        }
        ASSERT_EQ(parts.Errors().size(), 2u);
        EXPECT_EQ(parts.Errors()[0].line, 4);
        EXPECT_EQ(parts.Errors()[1].line, 6);
    }
}

TEST(ClipStore, AMissingManifestIsReportedAndLeavesAnEmptyStore) {
    LogCapture log;
    ClipStore store;
    EXPECT_FALSE(store.Load(std::filesystem::temp_directory_path() / "ws-no-such-asset-folder"));
    EXPECT_EQ(store.Size(), 0u);
    ASSERT_EQ(store.Errors().size(), 1u);
    EXPECT_EQ(log.CountContaining("cannot read the clip manifest"), 1);
}

TEST(ClipStore, LoadsTheManifestOfAnAssetFolder) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "ws-clipstore-test";
    std::filesystem::create_directories(folder / "speech");
    // The temporary stream closes at the end of this statement, so the row is on disk before Load
    // reads it.
    std::ofstream(folder / ClipStore::ManifestPath) << "Audio/x\tspeech/x.opus\t1.5\n";
    ClipStore store;
    EXPECT_TRUE(store.Load(folder));
    ASSERT_NE(store.Find("Audio/x"), nullptr);
    EXPECT_EQ(store.Find("Audio/x")->file, folder / "speech/x.opus");
    std::filesystem::remove_all(folder);
}

TEST(ClipStore, LogsAMissingOrRefusedClipOncePerName) {
    LogCapture log;
    const ClipStore store = ClipStore::FromLengths({{"Audio/known", 1.0}});
    EXPECT_NE(store.Resolve("Audio/known"), nullptr);
    // The names alternate within each round, so remembering only the last message would not be
    // enough to pass.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(store.Resolve("Audio/missing"), nullptr);
        EXPECT_EQ(store.Resolve("Audio/other"), nullptr);
        EXPECT_EQ(store.Resolve("../escape"), nullptr);
    }
    EXPECT_EQ(log.CountContaining("missing clip Audio/missing"), 1);
    EXPECT_EQ(log.CountContaining("missing clip Audio/other"), 1);
    EXPECT_EQ(log.CountContaining("refused clip name \"../escape\""), 1);
    // Nine failed lookups give three lines in all, and the known clip adds none.
    EXPECT_EQ(log.lines.size(), 3u);
}

} // namespace
