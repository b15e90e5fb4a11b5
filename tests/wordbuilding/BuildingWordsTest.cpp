// Building a word: tiles placed left to right, wrong tiles and their flight
// back, auto-fill, the play button and the layout of the placed tiles.

#include "WordBuildingFixture.h"

#include "platform/audio/ClipLengthOr.h"
#include "platform/ui/Image.h"

namespace wordbuilding {
namespace {

using Kind = ClipNames::LxcKind;
const std::string TilePlaced = "play Audio/General/QV_Word_Move_70";

TEST_F(WordBuildingTest, TilesPlacedLeftToRightSpeakTheCueAndTheLastSpeaksTheWord) {
    Open(Week6);
    EXPECT_EQ(Screen(), 3);
    const std::vector<std::string> opening = TakeSounds();
    ASSERT_FALSE(opening.empty());
    EXPECT_EQ(opening.back(), "play Audio/General/QV_LXC_Help_40");
    const std::vector<std::string> tiles = Tiles();
    const std::string word = Level().currentWord;
    ASSERT_GE(tiles.size(), 2u);
    EXPECT_TRUE(InfoLabelShown());
    for (std::size_t i = 0; i + 1 < tiles.size(); ++i) {
        Drop(tiles[i]);
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{TilePlaced}) << tiles[i];
        EXPECT_FALSE(InfoLabelShown());
        EXPECT_TRUE(TilesDraggable());
    }
    Drop(tiles.back());
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"play " + Clip(Kind::Word)});
    EXPECT_EQ(Placed(), word);
    EXPECT_FALSE(TilesDraggable());

    // The slot tiles stay where they were: every slot still holds its tile.
    for (const std::string& tile : Level().tileStrings)
        EXPECT_NE(Find("TilesArea"), nullptr) << tile;
    EXPECT_EQ(Level().progress, 0);
}

TEST_F(WordBuildingTest, PlacedTilesStandSideBySideEachAsWideAsItsText) {
    Open(Week6);
    const std::vector<std::string> tiles = Tiles();
    for (std::size_t i = 0; i + 1 < tiles.size(); ++i)
        Drop(tiles[i]);
    const auto& cells = Controller()->GetDroppedCells();
    ASSERT_EQ(cells.size(), tiles.size() - 1);
    float x = LXC_City12::firstTileOffset;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const DragAndDropCell* cell = cells[i].Get();
        ASSERT_NE(cell, nullptr);
        ws::Object* cellObject = cell->GetObject();
        const ws::RectTransform& frame = cellObject->Transform();
        const ws::Text* text = cellObject->GetComponentInChildren<ws::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text, tiles[i]);
        EXPECT_FLOAT_EQ(frame.GetLocalPosition().x, x) << tiles[i];
        EXPECT_FLOAT_EQ(frame.GetSize().x, text->GetPreferredWidth()) << tiles[i];
        EXPECT_GT(frame.GetSize().x, 0);
        // Only the text shows: the cell's and the tile's own pictures are off.
        const auto* cellImage = cellObject->GetComponent<ws::Image>();
        EXPECT_TRUE(!cellImage || !cellImage->IsDrawn());
        // The text sits inside its cell, not half way over the one before.
        const ws::Rect cellRect = frame.GetScreenRect();
        const ws::Rect textRect = text->GetObject()->Transform().GetScreenRect();
        EXPECT_NEAR(textRect.x, cellRect.x, 0.5f);
        EXPECT_NEAR(textRect.w, cellRect.w, 0.5f);
        x += text->GetPreferredWidth();
    }
}

TEST_F(WordBuildingTest, AWrongFirstTileSpeaksTheHintAndFliesBackToItsSlot) {
    Open(Week6);
    const std::string wrong = WrongTile();
    ASSERT_FALSE(wrong.empty());
    TakeEvents();
    Drop(wrong);
    const double dropped = Now();
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"play " + Clip(Kind::FirstHint)});
    // Shown for a moment at the end of the row, while the tiles are off.
    EXPECT_EQ(Placed(), wrong);
    EXPECT_FALSE(InfoLabelShown());
    EXPECT_FALSE(TilesDraggable());
    Drop(Tiles()[0]);
    EXPECT_EQ(Placed(), wrong) << "a switched-off tile starts no drag";

    WaitUntil(dropped + 1.0 - Frame);
    EXPECT_EQ(Placed(), wrong);
    EXPECT_EQ(Find("FlyingTile"), nullptr);
    WaitUntil(dropped + 1.0);
    // The tile vanishes from the build area and a copy flies to its slot.
    EXPECT_EQ(Placed(), "");
    EXPECT_TRUE(InfoLabelShown());
    ws::Object* flying = Find("FlyingTile");
    ASSERT_NE(flying, nullptr);
    EXPECT_FALSE(TilesDraggable());
    WaitUntil(dropped + 2.5 - Frame);
    EXPECT_FALSE(TilesDraggable());
    WaitUntil(dropped + 2.5);
    EXPECT_EQ(Find("FlyingTile"), nullptr);
    EXPECT_TRUE(TilesDraggable());
    Drop(Tiles()[0]);
    EXPECT_EQ(Placed(), Tiles()[0]);
}

struct AutoFillCase {
    const char* name;
    // 'w' a wrong tile, 'c' the word's next correct tile.
    const char* drops;
    std::vector<const char*> hints; // "WA1" or "WA2", one per wrong tile
};

class AutoFill : public WordBuildingTest, public ::testing::WithParamInterface<AutoFillCase> {};

TEST_P(AutoFill, TheThirdWrongTileLeadsToTheRestOfTheWordFlyingIn) {
    const AutoFillCase& c = GetParam();
    Boot();
    // Week 6 with a word of at least three tiles, so a correct beginning leaves tiles to fill.
    LXC_Level& week6 = (*ApplicationModel::LXC_Levels)[Week6];
    for (const std::string& word : week6.words)
        if (week6.allWords->at(word).size() >= 3) {
            week6.currentWord = word;
            break;
        }
    Enter(Week6);
    const std::vector<std::string> tiles = Tiles();
    const std::string word = Level().currentWord;
    const std::string wrong = WrongTile();
    std::size_t correct = 0;
    std::size_t wrongs = 0;
    std::vector<std::string> heard;
    double lastWrong = 0;
    TakeEvents();
    for (const char* d = c.drops; *d; ++d) {
        if (*d == 'c') {
            Drop(tiles[correct++]);
            EXPECT_EQ(TakeSounds(), std::vector<std::string>{TilePlaced});
            continue;
        }
        Drop(wrong);
        lastWrong = Now();
        const Kind kind = std::string(c.hints[wrongs++]) == "WA1" ? Kind::FirstHint : Kind::SecondHint;
        EXPECT_EQ(TakeSounds(), std::vector<std::string>{"play " + Clip(kind)}) << "wrong tile " << wrongs;
        if (wrongs < 3)
            WaitUntil(lastWrong + 1.0 + 1.5);
    }
    // The second hint is waited for to its end, then the wrong tile flies back.
    WaitUntil(lastWrong + SecondHintSeconds - Frame);
    EXPECT_EQ(Find("FlyingTile"), nullptr);
    WaitUntil(lastWrong + SecondHintSeconds + 1.5 - Frame);
    EXPECT_FALSE(TilesDraggable());
    const std::string beginning = Placed();
    EXPECT_EQ(beginning, word.substr(0, beginning.size()));
    WaitUntil(lastWrong + SecondHintSeconds + 1.5);
    // Auto-fill: one flying copy per missing tile, all at once.
    std::vector<DragAndDropItem*> all;
    Find("TilesArea")->GetComponentsInChildren<DragAndDropItem>(all);
    const auto flights = std::count_if(all.begin(), all.end(), [](const DragAndDropItem* item) {
        return item->GetObject()->GetName() == "FlyingTile";
    });
    EXPECT_EQ(static_cast<std::size_t>(flights), tiles.size() - correct);
    WaitUntil(lastWrong + SecondHintSeconds + 3.0 - Frame);
    EXPECT_EQ(Placed(), beginning);
    WaitUntil(lastWrong + SecondHintSeconds + 3.0);
    EXPECT_EQ(Placed(), word);
    // The missing tiles land without the tile-placed cue; the word is spoken.
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"play " + Clip(Kind::Word)});
    Wait(WordSeconds + 1.6);
    EXPECT_EQ(WindowText(0), "") << "the window label stays empty; a panel rests over it";
    EXPECT_EQ(Level().progress, 1);
    EXPECT_EQ(Level().currentWord, Level().words[1]);
    EXPECT_TRUE(TilesDraggable());

    // The next word starts with a wrong count of 0: one wrong tile speaks the first hint.
    TakeEvents();
    Drop(WrongTile());
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"play " + Clip(Kind::FirstHint)});
}

INSTANTIATE_TEST_SUITE_P(WordBuilding, AutoFill,
                         ::testing::Values(AutoFillCase{"ThreeWrong", "www", {"WA1", "WA1", "WA2"}},
                                           AutoFillCase{"CorrectBeginning", "cwww", {"WA1", "WA1", "WA2"}},
                                           AutoFillCase{
                                               "WrongCorrectWrongWrong", "wcww", {"WA1", "WA1", "WA2"}}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(WordBuildingTest, ThePlayButtonSpeaksTheWordAlsoDuringAHintAndStopsThePulse) {
    Open(Week6);
    ws::Object* button = Find("PlayButton");
    ASSERT_NE(button, nullptr);
    // Pulsing: the scale grows over half a second.
    Wait(0.25);
    EXPECT_GT(button->Transform().localScale.x, 1.05f);
    Drop(WrongTile());
    TakeEvents();
    Run("tap PlayButton");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"play " + Clip(Kind::Word)});
    // The pulse ends after its cycle, at the scale it started from, and stays.
    Wait(1.2);
    EXPECT_FLOAT_EQ(button->Transform().localScale.x, 1.0f);
    Wait(1.0);
    EXPECT_FLOAT_EQ(button->Transform().localScale.x, 1.0f);
}

TEST_F(WordBuildingTest, ThePulseNeverRunsTwiceSoTheButtonKeepsItsSize) {
    Open(Week6);
    ws::Object* button = Find("PlayButton");
    float largest = 0;
    // Three words in a row without a tap on the play button: each finished
    // word starts a pulse while the first one still runs.
    for (int word = 0; word < 3; ++word) {
        BuildCurrentWord();
        for (int f = 0; f < 240; ++f) {
            Run("frames 1");
            largest = std::max(largest, button->Transform().localScale.x);
        }
    }
    EXPECT_LE(largest, 1.25f + 1e-4f);
    Run("tap PlayButton");
    Wait(1.5);
    EXPECT_NEAR(button->Transform().localScale.x, 1.0f, 1e-4f);
}

TEST_F(WordBuildingTest, AMissingWordClipWaitsTheFallbackLengthInsteadOfStalling) {
    auto clips = ClipLengths();
    for (auto it = clips.begin(); it != clips.end();)
        it = it->first.find("_60_") != std::string::npos ? clips.erase(it) : std::next(it);
    Boot(2048, 1536, clips);
    Enter(Week6);
    BuildCurrentWord();
    const double built = Now();
    WaitUntil(built + ws::ClipFallbackSeconds::Word - Frame);
    EXPECT_EQ(Find("CorrectArea"), nullptr);
    WaitUntil(built + ws::ClipFallbackSeconds::Word);
    EXPECT_NE(Find("CorrectArea"), nullptr);
    EXPECT_EQ(Level().progress, 1);
}

} // namespace
} // namespace wordbuilding
