// Rotating the device while building words: the layout changes at the next
// frame and nothing of the game is lost. A drag in progress ends as a
// release over nothing would; a tile or a finished word in flight lands;
// the hints, the flights and the endings go on.

#include "WordBuildingFixture.h"

#include "platform/app/SceneQuery.h"
#include "platform/ui/EventSystem.h"

namespace wordbuilding {
namespace {

constexpr int Wide[2] = {1334, 750};
constexpr int Upright[2] = {750, 1334};

class Rotation : public WordBuildingTest {
protected:
    void Rotate(const int (&size)[2]) {
        Run("resize " + std::to_string(size[0]) + " " + std::to_string(size[1]));
    }
    ws::Rect RectOf(const std::string& selector) {
        std::string error;
        const ws::Object* object = ws::SceneQuery(driver->GetEngine().GetScene()).Select(selector, error);
        EXPECT_NE(object, nullptr) << error;
        return object ? object->Transform().GetScreenRect() : ws::Rect{};
    }
    // The harbour's ship and crane at their end marks, the seal and the
    // splashes risen; the plane beyond the left edge.
    void ExpectEndingPlaces() {
        if (ws::Object* plane = Find("PlaneImage")) {
            const ws::Rect r = plane->Transform().GetScreenRect();
            EXPECT_LE(r.x + r.w, 0.0f) << "the plane is gone";
            return;
        }
        ASSERT_NE(Controller(), nullptr);
        for (const auto& [name, mark] : {std::pair{"ShipImage", Controller()->shipEnd.Get()},
                                         std::pair{"CraneImage", Controller()->craneEnd.Get()}}) {
            const ws::Object* picture = Find(name);
            const ws::Object* end = mark;
            ASSERT_TRUE(picture && end) << name;
            EXPECT_NEAR(picture->Transform().GetPosition().x, end->Transform().GetPosition().x, 0.01f)
                << name;
            EXPECT_NEAR(picture->Transform().GetPosition().y, end->Transform().GetPosition().y, 0.01f)
                << name;
            EXPECT_FLOAT_EQ(picture->Transform().localScale.x, end->Transform().localScale.x) << name;
        }
        const float sf = driver->GetEngine().ScaleFactor();
        EXPECT_NEAR(Find("SealImage")->Transform().GetPosition().y, 0, 0.01f);
        EXPECT_NEAR(Find("RightSplash1Image")->Transform().GetPosition().y, 70 * sf, 0.01f);
    }
    static bool Inside(const ws::Rect& inner, const ws::Rect& outer) {
        return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 &&
               inner.x + inner.w <= outer.x + outer.w + 1 && inner.y + inner.h <= outer.y + outer.h + 1;
    }
};

TEST_F(Rotation, ADragInProgressGoesHomeAndThePlacedTilesStay) {
    pixelRatio = 2;
    Open(Week6, Wide[0], Wide[1]);
    const std::vector<std::string> tiles = Tiles();
    const std::string word = Level().currentWord;
    ASSERT_GE(tiles.size(), 3u);
    Drop(tiles[0]);
    ASSERT_EQ(Placed(), tiles[0]);

    // A finger holds the next tile half way to the build area.
    const ws::Rect from = RectOf("TilesArea/text:" + tiles[1]);
    ws::EventSystem& events = *ws::EventSystem::Current();
    events.InjectPress(0, from.Center());
    Run("frames 1");
    events.InjectMove(0, from.Center() + ws::Vec2{0, 120});
    Run("frames 1");
    ASSERT_TRUE(events.IsDragging());

    Rotate(Upright);
    EXPECT_FALSE(events.IsDragging());
    EXPECT_EQ(Placed(), tiles[0]) << "the dragged tile went home, the placed one stayed";
    EXPECT_EQ(Level().currentWord, word);
    EXPECT_EQ(Find("FlyingTile"), nullptr);
    // The finger's release is over nothing the app still follows.
    events.InjectRelease(0, from.Center());
    Run("frames 1");
    EXPECT_EQ(Placed(), tiles[0]);

    // The placed tile stands in the build area of the upright layout, and
    // the word goes on there.
    const ws::Rect area = RectOf("BuildArea");
    EXPECT_TRUE(Inside(RectOf("BuildArea/text:" + tiles[0]), area));
    EXPECT_LT(area.w, static_cast<float>(Upright[0]) + 1);
    for (std::size_t t = 1; t < tiles.size(); ++t)
        Drop(tiles[t]);
    EXPECT_EQ(Placed(), word);
}

// Week 21's long tiles keep the class's font sideways on this phone (in
// three rows where the drawn fonts need them) and upright: a placed tile
// stays in the build area of each, and the word is finished after turning
// there and back.
TEST_F(Rotation, ALevelOfLongTilesKeepsItsPlacedTileThroughBothLayouts) {
    constexpr std::size_t Week21 = 5;
    // The tiles' font sideways on a phone.
    constexpr int SidewaysPhoneTileFont = 94;
    pixelRatio = 2;
    Open(Week21, Wide[0], Wide[1]);
    const std::vector<std::string> tiles = Tiles();
    const std::string word = Level().currentWord;
    ASSERT_GE(tiles.size(), 2u);
    const auto tileFont = [this] {
        const ws::Object* slot = Find("TileSlot1");
        const ws::Text* label = slot ? slot->GetComponentInChildren<ws::Text>() : nullptr;
        return label ? label->fontSize : 0;
    };
    EXPECT_EQ(tileFont(), SidewaysPhoneTileFont);
    Drop(tiles[0]);
    for (const auto* size : {&Upright, &Wide}) {
        Rotate(*size);
        EXPECT_EQ(Placed(), tiles[0]);
        EXPECT_TRUE(Inside(RectOf("BuildArea/text:" + tiles[0]), RectOf("BuildArea")));
        const ws::Rect tray = RectOf("TilesArea");
        EXPECT_LE(tray.y + tray.h, RectOf("BuildArea").y + 1) << "the tiles stand below the build area";
    }
    EXPECT_EQ(tileFont(), SidewaysPhoneTileFont);
    for (std::size_t t = 1; t < tiles.size(); ++t)
        Drop(tiles[t]);
    EXPECT_EQ(Placed(), word);
}

// Rotated at each timed moment of a word and of the last word's ending.
struct Moment {
    const char* name;
    // Seconds after the last tile of the first word was placed.
    double after;
};

class RotationAtMoment : public Rotation, public ::testing::WithParamInterface<Moment> {};

TEST_P(RotationAtMoment, TheFinishedWordRestsOverItsWindowAndTheLevelGoesOn) {
    pixelRatio = 2;
    Open(Week6, Upright[0], Upright[1]);
    const std::string first = Level().currentWord;
    BuildCurrentWord();
    const double built = Now();
    WaitUntil(built + GetParam().after);
    Rotate(Wide);
    WaitUntil(built + WordSeconds + 4);
    EXPECT_EQ(Level().progress, 1);
    EXPECT_NE(Level().currentWord, first);
    EXPECT_EQ(Placed(), "");
    EXPECT_TRUE(TilesDraggable());
    // The finished word's panel covers its window in the new layout.
    std::vector<ws::Object*> panels;
    driver->GetEngine().GetScene().FindAllWithTag("CorrectArea", panels);
    const ws::Object* rested = nullptr;
    for (const ws::Object* panel : panels)
        if (const auto* text = panel->GetComponentInChildren<ws::Text>(); text && text->text == first)
            rested = panel;
    ASSERT_NE(rested, nullptr);
    const ws::Rect window = RectOf("Window1");
    const ws::Rect panel = rested->Transform().GetScreenRect();
    EXPECT_NEAR(panel.Center().x, window.Center().x, 1);
    EXPECT_NEAR(panel.Center().y, window.Center().y, 1);
    EXPECT_NEAR(panel.w, window.w, 1);
    // Rotated back, it follows again.
    Rotate(Upright);
    const ws::Rect uprightWindow = RectOf("Window1");
    EXPECT_NEAR(rested->Transform().GetScreenRect().Center().x, uprightWindow.Center().x, 1);

    // A wrong tile's hint and flight home go on through a rotation.
    Drop(WrongTile());
    Wait(1.2);
    Rotate(Wide);
    Wait(2);
    EXPECT_EQ(Placed(), "");
    EXPECT_TRUE(TilesDraggable());
}

INSTANTIATE_TEST_SUITE_P(WordBuilding, RotationAtMoment,
                         ::testing::Values(Moment{"WhileTheWordIsSpoken", 0.3},
                                           Moment{"AsThePanelFlies", WordSeconds + 0.75 + 0.5},
                                           Moment{"AfterItLanded", WordSeconds + 0.75 + 2}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(Rotation, TheEndingsGoOnAndTheRestartPopoverStaysOpen) {
    for (const std::size_t row : {Week6, Week8}) {
        SCOPED_TRACE("row " + std::to_string(row));
        StopApp();
        pixelRatio = 2;
        Boot(Upright[0], Upright[1]);
        SkipToLastWord(row);
        Enter(row);
        BuildCurrentWord();
        const double built = Now();
        for (const double moment :
             {WordSeconds + 1.6, WordSeconds + 3.5, WordSeconds + 6.0, WordSeconds + 8.0}) {
            WaitUntil(built + moment);
            Rotate(static_cast<int>(moment) % 2 == 0 ? Wide : Upright);
        }
        WaitUntil(built + WordSeconds + 14);
        EXPECT_EQ(Level().progress, 2);
        // Every picture of the ending is where it ends in the shape the
        // screen has now, and stays so through one more rotation.
        Rotate(Wide);
        ExpectEndingPlaces();
        Rotate(Upright);
        ExpectEndingPlaces();
        ASSERT_TRUE(Shown("RestartButton"));
        Run("tap RestartButton");
        ASSERT_TRUE(Shown("RestartPopover"));
        Rotate(Wide);
        EXPECT_TRUE(Shown("RestartPopover"));
        const ws::Rect cancel = RectOf("RestartCancelButton");
        EXPECT_TRUE(Inside(cancel, {0, 0, static_cast<float>(Wide[0]), static_cast<float>(Wide[1])}));
        Run("tap RestartCancelButton");
        EXPECT_FALSE(Shown("RestartPopover"));
        EXPECT_EQ(Level().progress, 2);
    }
}

} // namespace
} // namespace wordbuilding
