// The driver sees what the screen draws: an object whose drawing elements
// are all switched off by the game's state is neither listed by `dump scene`
// nor found by a selector, and comes back with its element. One case for
// every screen's labels and pictures that the game switches off.

#include "PlayFixture.h"

#include "Scripts/BNF_Level.h"
#include "Scripts/LXC_Level.h"

namespace {

class DrawnOnly : public PlayFixture {
protected:
    // Whether `selector` finds an object, checked against `dump scene`:
    // found objects are listed under their name, the others are not, nor
    // can they be tapped.
    bool Seen(const std::string& selector, const std::string& name) {
        const std::size_t before = trace.size();
        Run("dump scene");
        const bool listed =
            trace.size() > before && trace.back().find("\"name\":\"" + name + "\"") != std::string::npos;
        const bool selected = Select(selector) != nullptr;
        EXPECT_EQ(listed, selected) << selector << ": the dump and the selectors disagree";
        if (!selected) {
            EXPECT_FALSE(TryRun("tap \"" + selector + "\"")) << selector << " can be tapped";
        }
        return selected;
    }
};

TEST_F(DrawnOnly, TheBuildAreaHintLeavesTheDumpWithTheFirstTileAndStaysAwayOnACompleteLevel) {
    Start();
    Run("load 1");
    Run("tap LevelButton1");
    Run("frames 1");
    EXPECT_TRUE(Seen("InfoLabel", "InfoLabel"));
    EXPECT_TRUE(Seen("text:Drop the tiles here", "InfoLabel"));
    const LXC_Level& level = *ApplicationModel::LXC_CurrentLevel;
    const std::vector<std::string> tiles = level.GetTilesForCurrentWord();
    Run("drag \"TilesArea/text:" + tiles[0] + "\" DroppableCell");
    EXPECT_FALSE(Seen("InfoLabel", "InfoLabel"));
    EXPECT_FALSE(Seen("text:Drop the tiles here", "InfoLabel"));
    // A placed tile shows its text alone: its cell, whose picture is
    // switched off, is not listed; its text is.
    EXPECT_FALSE(Seen("BuildArea/PlacedTile", "PlacedTile"));
    EXPECT_TRUE(Seen("BuildArea/text:" + tiles[0], "Label"));

    // A complete level asks for no tiles.
    Run("tap HomeButton");
    LXC_Level& complete = (*ApplicationModel::LXC_Levels)[1];
    complete.progress = 2;
    complete.currentWord = complete.words.back();
    Run("load 1");
    Run("tap LevelButton2");
    Run("frames 1");
    ASSERT_EQ(Screen(), 7);
    EXPECT_FALSE(Seen("InfoLabel", "InfoLabel"));
}

TEST_F(DrawnOnly, AWordAtHomeShowsNoTackAndAPinnedWordShowsItsCellsTack) {
    Start();
    Run("load 5");
    EXPECT_FALSE(Seen("WordTile1/Tack", "Tack"));
    Run("drag WordTile1 BoardCell1");
    EXPECT_TRUE(Seen("WordTile1/Tack", "Tack"));
    Run("drag WordTile1 SendHomeCell");
    EXPECT_FALSE(Seen("WordTile1/Tack", "Tack"));
}

TEST_F(DrawnOnly, TheJarsShowTheirFillAndTheFinishedStateOnly) {
    Start();
    Run("load 4");
    EXPECT_TRUE(Seen("InstructionsLabel", "InstructionsLabel"));
    EXPECT_FALSE(Seen("RestartButton", "RestartButton"));
    EXPECT_FALSE(Seen("Jar1Tile1", "Jar1Tile1"));
    EXPECT_FALSE(Seen("Lid1", "Lid1"));
    // Every word sorted: the instructions and the word tiles go, the lids
    // and the restart button come.
    BNF_Level& level = *ApplicationModel::BNF_CurrentLevel;
    for (const auto& entry : *level.CS_words)
        level.CS_pickedWords->push_back(entry.first);
    level.progress = 2;
    Run("load 4");
    EXPECT_FALSE(Seen("InstructionsLabel", "InstructionsLabel"));
    EXPECT_FALSE(Seen("WordTile1", "WordTile1"));
    EXPECT_TRUE(Seen("Jar1Tile1", "Jar1Tile1"));
    EXPECT_TRUE(Seen("Lid1", "Lid1"));
    EXPECT_TRUE(Seen("RestartButton", "RestartButton"));
}

} // namespace
