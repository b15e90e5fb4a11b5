#include "platform/app/SceneQuery.h"
#include "platform/ui/FontMetrics.h"
#include "tests/app/TestScreens.h"

#include <gtest/gtest.h>

namespace ws::test {
namespace {

class SceneQueryTest : public testing::Test {
protected:
    SceneQueryTest() {
        engine.GetScreens().Register(0, TestApp::BuildHome);
        engine.LoadScreenNow(0);
    }
    std::string PathOf(std::string_view selector) {
        std::string error;
        const Object* object = SceneQuery(engine.GetScene()).Select(selector, error);
        return object ? SceneQuery::PathOf(*object) : "error: " + error;
    }

    Engine engine;
};

TEST_F(SceneQueryTest, SelectorsFindTheFirstShownMatchInLayerOrder) {
    const std::pair<const char*, const char*> cases[] = {
        {"PlayButton", "Canvas/PlayButton"},
        // The bottom layer (sort order -1) comes before the default layer, the top layer last.
        {"Banner", "BottomLayer/Banner"},
        {"Banner#2", "TopLayer/Banner"},
        {"text:Week 6", "TopLayer/Banner"},
        {"text:ir", "Canvas/TilesArea/Tile"},
        {"Tile#2", "Canvas/TilesArea/Tile"},
        {"TilesArea/text:b", "Canvas/TilesArea/Tile"},
        {"Canvas/TilesArea/Tile#2", "Canvas/TilesArea/Tile"},
        // Deeper than a grandchild of the scope, and only there.
        {"Shelf/text:sh", "Canvas/Shelf/Row/Slot/ShelfWord"},
        {"Canvas/ShelfWord", "Canvas/Shelf/Row/Slot/ShelfWord"},
        {"Canvas/Shelf/Slot/text:sh", "Canvas/Shelf/Row/Slot/ShelfWord"},
        {"TilesArea/text:sh", "error: no shown object matches \"TilesArea/text:sh\""},
        {"TopLayer/ShelfWord", "error: no shown object matches \"TopLayer/ShelfWord\""},
        {"Shelf/Tile", "error: no shown object matches \"Shelf/Tile\""},
        // Outside every layer: not on the screen.
        {"LXC_City12Controller", "error: no shown object matches \"LXC_City12Controller\""},
        {"InfoPopover", "error: no shown object matches \"InfoPopover\""},
        {"text:hidden words", "error: no shown object matches \"text:hidden words\""},
        {"Tile#3", "error: only 2 shown objects match \"Tile#3\""},
        {"Tile#0", "error: the match number in \"Tile#0\" must be from 1 to 999999"},
        {"Nowhere/Tile", "error: no shown object named \"Nowhere\" to search below, in \"Nowhere/Tile\""},
        {"DroppableCell/Tile", "error: no shown object matches \"DroppableCell/Tile\""},
        {"text:", "error: no shown object matches \"text:\""},
    };
    for (const auto& [selector, expected] : cases)
        EXPECT_EQ(PathOf(selector), expected) << selector;
}

TEST_F(SceneQueryTest, KthMatchCountsOnlyWithinTheScope) {
    std::string error;
    const SceneQuery query(engine.GetScene());
    const Object* second = query.Select("TilesArea/Tile#2", error);
    ASSERT_NE(second, nullptr) << error;
    EXPECT_EQ(*SceneQuery::OwnText(*second), "b");
}

TEST_F(SceneQueryTest, SceneDumpListsShownObjectsWithTheirScreenRectangles) {
    const std::string json = SceneQuery(engine.GetScene()).DumpJson();
    EXPECT_NE(
        json.find(
            R"({"name":"PlayButton","path":"Canvas/PlayButton","tag":"Nav","x":924,"y":718,"w":200,"h":100})"),
        std::string::npos)
        << json;
    EXPECT_NE(
        json.find(
            R"({"name":"Tile","path":"Canvas/TilesArea/Tile","tag":"Tile","text":"ir","sprite":"Art/Test/Tile",)"),
        std::string::npos)
        << json;
    EXPECT_EQ(json.find("InfoPopover"), std::string::npos);
    EXPECT_LT(json.find("BottomLayer/Banner"), json.find("Canvas/PlayButton"));
    EXPECT_EQ(json.find("LXC_City12Controller"), std::string::npos) << "it is under no layer";
    EXPECT_EQ(json.find(R"("sprite":"")"), std::string::npos) << "an image without a picture names none";
    EXPECT_EQ(json.front(), '[');
    EXPECT_EQ(json.back(), ']');
}

// A button's pressed or selected look is the picture the dump names; a
// switched-off image names none.
TEST_F(SceneQueryTest, SceneDumpNamesThePictureTheImageShowsNow) {
    std::string error;
    Object* tile = SceneQuery(engine.GetScene()).Select("text:b", error);
    ASSERT_NE(tile, nullptr) << error;
    Image* image = tile->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    image->overrideSprite = "Art/Test/TilePressed";
    const std::string json = SceneQuery(engine.GetScene()).DumpJson();
    EXPECT_NE(json.find(R"("text":"b","sprite":"Art/Test/TilePressed",)"), std::string::npos) << json;
    // Switched off, the image shows nothing, though it keeps its picture.
    image->SetEnabled(false);
    const std::string off = SceneQuery(engine.GetScene()).DumpJson();
    EXPECT_NE(off.find(R"("text":"b","fontPx":14,"x")"), std::string::npos) << off;
    // With its text switched off too, nothing of it is drawn: it is neither
    // listed nor found, while the frames that hold others stay.
    tile->GetComponent<Text>()->SetEnabled(false);
    const SceneQuery none(engine.GetScene());
    EXPECT_EQ(none.DumpJson().find(R"("text":"b")"), std::string::npos);
    EXPECT_EQ(none.Select("text:b", error), nullptr);
    EXPECT_EQ(PathOf("Tile#2"), "error: only 1 shown object matches \"Tile#2\"");
    EXPECT_EQ(PathOf("Shelf/text:sh"), "Canvas/Shelf/Row/Slot/ShelfWord");
}

// The em size as drawn: the font size times the layer's scale, which is the
// short side over 1536 whichever way up the screen is.
TEST_F(SceneQueryTest, SceneDumpGivesTheDrawnFontSizeOfEveryText) {
    const std::pair<Vec2, const char*> cases[] = {
        {{2048, 1536}, R"("text":"Week 6","fontPx":14,)"},
        {{1024, 768}, R"("text":"Week 6","fontPx":7,)"},
        {{768, 1024}, R"("text":"Week 6","fontPx":7,)"},
    };
    for (const auto& [size, expected] : cases) {
        engine.SetScreenSize(static_cast<int>(size.x), static_cast<int>(size.y));
        engine.Frame(0);
        const std::string json = SceneQuery(engine.GetScene()).DumpJson();
        EXPECT_NE(json.find(expected), std::string::npos) << size.x << "x" << size.y << ": " << json;
    }
}

} // namespace
} // namespace ws::test
