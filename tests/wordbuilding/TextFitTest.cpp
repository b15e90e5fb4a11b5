// With the real fonts: a headless run measures text as the window draws it,
// and every tile text and every word of the content fits the place it is
// shown in.

#include "WordBuildingFixture.h"

#include "platform/render/AssetPaths.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/TtfFontMetrics.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/HeadlessFontMetrics.h"

namespace wordbuilding {
namespace {

const ws::Text* LabelBelow(ws::Object* object) {
    return object ? object->GetComponentInChildren<ws::Text>() : nullptr;
}

TEST_F(WordBuildingTest, AHeadlessRunMeasuresTextWithTheFontsThatDrawIt) {
    Open(Week6);
    const ws::Text* tile = LabelBelow(Find("TileSlot1"));
    ASSERT_NE(tile, nullptr);
    ws::FontLibrary fonts(ws::AssetPaths::ForApp());
    ASSERT_TRUE(fonts.HasFonts()) << "the app's fonts (Andika) are installed";
    const ws::TtfFontMetrics drawn(fonts);
    const ws::HeadlessFontMetrics standIn;
    const float width = tile->GetPreferredWidth();
    EXPECT_FLOAT_EQ(width, drawn.LineWidth(tile->font, tile->fontSize, tile->text));
    EXPECT_NE(width, standIn.LineWidth(tile->font, tile->fontSize, tile->text));
    // The placed tile is laid out with the same width.
    Drop(Tiles()[0]);
    const LXC_City12* controller = Controller();
    ASSERT_NE(controller, nullptr);
    const auto& cells = controller->GetDroppedCells();
    ASSERT_EQ(cells.size(), 1u);
    const DragAndDropCell* cell = cells[0].Get();
    ASSERT_NE(cell, nullptr);
    EXPECT_FLOAT_EQ(cell->GetObject()->Transform().GetSize().x,
                    drawn.LineWidth(tile->font, tile->fontSize, Tiles()[0]));
    // The run's end gives the stand-in metrics back.
    const std::string font = tile->font;
    driver.reset();
    EXPECT_FLOAT_EQ(ws::FontMetrics::Current().LineWidth(font, 70, "ir"), standIn.LineWidth(font, 70, "ir"));
}

TEST_F(WordBuildingTest, EveryTileTextAndEveryWordFitsWhereItIsShown) {
    Boot();
    // A tile's text keeps clear of its rim.
    constexpr float tileMargin = 24;
    constexpr float margin = 10;
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size(); ++row) {
        SCOPED_TRACE("week " + std::to_string(LXC_Data::WeekNumbers[row]));
        Enter(row);
        const ws::FontMetrics& metrics = ws::FontMetrics::Current();
        ws::Object* slot = Find("TileSlot1");
        const ws::Text* tileLabel = LabelBelow(slot);
        ASSERT_NE(tileLabel, nullptr);
        ASSERT_NE(slot, nullptr);
        const float tileWidth = slot->Transform().GetSize().x;
        for (const std::string& tile : LXC_Data::Tiles[row])
            EXPECT_LE(metrics.LineWidth(tileLabel->font, tileLabel->fontSize, tile),
                      tileWidth - 2 * tileMargin)
                << tile;
        ws::Object* window = Find("Window1");
        const ws::Text* windowLabel = LabelBelow(window);
        ASSERT_NE(windowLabel, nullptr);
        ASSERT_NE(window, nullptr);
        const float windowWidth = window->Transform().GetSize().x;
        ws::Object* buildArea = Find("BuildArea");
        ASSERT_NE(buildArea, nullptr);
        const float buildRoom = buildArea->Transform().GetSize().x - LXC_City12::firstTileOffset;
        for (const auto& [word, tiles] : LXC_Data::LXC_Words[row]) {
            EXPECT_LE(metrics.LineWidth(windowLabel->font, windowLabel->fontSize, word),
                      windowWidth - 2 * margin)
                << word << " in its window";
            EXPECT_LE(metrics.LineWidth(tileLabel->font, tileLabel->fontSize, word), buildRoom - margin)
                << word << " on the build area";
        }
        Run("tap HomeButton");
    }
}

// The phones' city has windows of its own: every word fits them too, and a
// teacher's word that fits the tablets' windows fits the phones'.
TEST_F(WordBuildingTest, EveryWordFitsItsWindowOnAPhone) {
    pixelRatio = 2;
    Boot(750, 1334);
    constexpr float margin = 10;
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size(); ++row) {
        SCOPED_TRACE("week " + std::to_string(LXC_Data::WeekNumbers[row]));
        Enter(row);
        const ws::FontMetrics& metrics = ws::FontMetrics::Current();
        ws::Object* window = Find("Window1");
        const ws::Text* label = LabelBelow(window);
        ASSERT_NE(label, nullptr);
        const float room = window->Transform().GetSize().x - 2 * margin;
        for (const auto& [word, tiles] : LXC_Data::LXC_Words[row])
            EXPECT_LE(metrics.LineWidth(label->font, label->fontSize, word), room) << word;
        // A teacher's word may be 216 units wide at 40 (the tablets' window).
        EXPECT_GE(room / static_cast<float>(label->fontSize), 216.0f / 40.0f);
        Run("tap HomeButton");
    }
}

} // namespace
} // namespace wordbuilding
