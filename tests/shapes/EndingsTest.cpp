// The word-building endings at every shape of the table: the plane flying
// off and the harbour's ship, crane, seal and splashes, checked against the
// shape rules as they move and where they come to rest.

#include "ShapeScenario.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/LXC_Data.h"
#include "Scripts/LXC_Level.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace shapes {
namespace {

// Catalogue rows: week 6 (12 words, the plane) and week 8 (16, the harbour).
constexpr std::size_t PlaneWeek = 0;
constexpr std::size_t HarbourWeek = 1;

class Endings : public ShapeScenario, public ::testing::WithParamInterface<Shape> {
protected:
    // Opens the level of `row` on its last word and builds it; returns the
    // time the level ends (the last word spoken and flown to its window),
    // when its ending starts.
    double FinishLevel(std::size_t row) {
        StartAt(GetParam(), WordStudyConfig());
        LXC_Level& level = (*ApplicationModel::LXC_Levels)[row];
        level.currentWord = level.words.back();
        level.progress = 1;
        Run("load 1");
        Run("tap LevelButton" + std::to_string(row + 1));
        Run("frames 1");
        for (const std::string& tile : ApplicationModel::LXC_CurrentLevel->GetTilesForCurrentWord())
            Run("drag \"TilesArea/text:" + tile + "\" DroppableCell");
        // The last word's flight to its window ends the level.
        for (int frame = 0; ApplicationModel::LXC_CurrentLevel->progress != 2 && frame < 600; ++frame)
            Run("frames 1");
        EXPECT_EQ(ApplicationModel::LXC_CurrentLevel->progress, 2);
        return Now();
    }
    double Now() { return driver->GetEngine().GetClock().Now(); }
    void WaitUntil(double time) {
        while (Now() < time - 1e-9)
            Run("frames 1");
    }
};

ws::Rect RectOf(ws::Object* object) {
    EXPECT_NE(object, nullptr);
    return object ? object->Transform().GetScreenRect() : ws::Rect{};
}
bool Overlap(const ws::Rect& a, const ws::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
bool Inside(const ws::Rect& inner, const ws::Rect& outer) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.w <= outer.x + outer.w + 1 &&
           inner.y + inner.h <= outer.y + outer.h + 1;
}

TEST_P(Endings, TheHarbourEndsWithTheShipAtItsBerthAndTheCraneFarOff) {
    const double end = FinishLevel(HarbourWeek);
    for (const double at : {0.5, 2.0, 4.2, 6.5, 9.5}) {
        WaitUntil(end + at);
        CheckShape("harbour ending " + std::to_string(static_cast<int>(at * 10)));
    }
    const ws::Rect screen{0, 0, static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)};
    const ws::Rect ship = RectOf(Find("ShipImage"));
    const ws::Rect crane = RectOf(Find("CraneImage"));
    EXPECT_TRUE(Inside(ship, screen)) << "the ship at " << ship.x << "," << ship.y;
    // At the bottom left, on the water below the sand.
    EXPECT_LT(ship.x + ship.w / 2, screen.w / 3);
    EXPECT_LT(ship.y + ship.h, screen.h * 0.3f);
    EXPECT_TRUE(Inside(crane, screen)) << "the crane at " << crane.x << "," << crane.y;
    for (const char* other : {"TitleBox", "HomeButton", "GreatWorkImage", "RestartButton"}) {
        EXPECT_FALSE(Overlap(ship, RectOf(Find(other)))) << "the ship covers " << other;
        EXPECT_FALSE(Overlap(crane, RectOf(Find(other)))) << "the crane covers " << other;
    }
    const ws::Rect seal = RectOf(Find("SealImage"));
    EXPECT_FALSE(Overlap(ship, seal)) << "the ship covers the seal";
    // The splashes rise beside the seal, clear of its face in the middle;
    // the restart button stands among them and covers none of them.
    const float sealMiddle = seal.x + seal.w / 2;
    const ws::Rect restart = RectOf(Find("RestartButton"));
    EXPECT_FALSE(Overlap(restart, seal)) << "the restart button covers the seal";
    for (const char* splash :
         {"LeftSplash1Image", "LeftSplash2Image", "RightSplash1Image", "RightSplash2Image"}) {
        const ws::Rect r = RectOf(Find(splash));
        EXPECT_FALSE(r.x < sealMiddle && sealMiddle < r.x + r.w) << splash << " covers the seal's face";
        EXPECT_FALSE(Overlap(restart, r)) << "the restart button covers " << splash;
    }
}

// A complete harbour opened again shows its city with every word and its
// ship on the water, at every shape: where the ship waits beyond the edge
// it lies at its berth, and a turn keeps it in sight.
TEST_P(Endings, ACompleteHarbourOpenedAgainShowsItsShip) {
    FinishLevel(HarbourWeek);
    Run("wait 12");
    Run("tap HomeButton");
    Run("load 1");
    Run("tap LevelButton" + std::to_string(HarbourWeek + 1));
    Run("frames 1");
    const auto expectShip = [this](const Shape& at, const std::string& where) {
        SCOPED_TRACE(where);
        const ws::Rect screen{0, 0, static_cast<float>(at.width), static_cast<float>(at.height)};
        const ws::Rect ship = RectOf(Find("ShipImage"));
        EXPECT_TRUE(Inside(ship, screen)) << "the ship at " << ship.x << "," << ship.y;
        EXPECT_LT(ship.y + ship.h, screen.h * 0.3f) << "on the water";
        for (const char* other : {"RestartButton", "CraneImage", "BuildArea"})
            EXPECT_FALSE(Overlap(ship, RectOf(Find(other)))) << "the ship covers " << other;
        EXPECT_NE(Select("text:" + ApplicationModel::LXC_CurrentLevel->words.back()), nullptr);
    };
    expectShip(GetParam(), "opened again");
    CheckShape("harbour complete");
    const Shape turned{GetParam().height, GetParam().width, GetParam().ratio};
    Run("resize " + std::to_string(turned.width) + " " + std::to_string(turned.height));
    expectShip(turned, "turned");
    Run("resize " + std::to_string(GetParam().width) + " " + std::to_string(GetParam().height));
    expectShip(GetParam(), "turned back");
}

// While the words are built the plane waits beside the city, covering no
// window of any page, nor the build area, the tiles or the bar's buttons.
TEST_P(Endings, ThePlaneWaitsClearOfTheWindowsAndTheGame) {
    for (const std::size_t row : {PlaneWeek, std::size_t{3}, std::size_t{5}}) {
        StopApp();
        StartAt(GetParam(), WordStudyConfig());
        Run("load 1");
        Run("tap LevelButton" + std::to_string(row + 1));
        Run("frames 1");
        const ws::Rect plane = RectOf(Find("PlaneImage"));
        const std::string week = "week " + std::to_string(LXC_Data::WeekNumbers[row]);
        for (const char* other : {"BuildArea", "TilesArea", "HomeButton", "HelpButton"})
            EXPECT_FALSE(Overlap(plane, RectOf(Find(other)))) << week << ": the plane covers " << other;
        EXPECT_EQ(Select("ParkImage"), nullptr) << week << ": the park shows only once the tiles are away";
        for (int w = 1; w <= 20; ++w)
            if (ws::Object* window = Find("Window" + std::to_string(w))) {
                EXPECT_FALSE(Overlap(plane, RectOf(window))) << week << ": the plane covers window " << w;
            }
    }
}

TEST_P(Endings, ThePlaneEndingStaysOnTheScreen) {
    const double end = FinishLevel(PlaneWeek);
    for (const double at : {0.5, 2.4, 6.0}) {
        WaitUntil(end + at);
        CheckShape("plane ending " + std::to_string(static_cast<int>(at * 10)));
    }
}

// Upright, where the tiles stood, a park spans the screen from the bottom
// edge to just below the build area once they are away, in the ending and
// in the complete level opened again; sideways the ground is as it was.
TEST_P(Endings, UprightAParkTakesThePlaceOfTheTiles) {
    const auto expectPark = [this](const std::string& where) {
        SCOPED_TRACE(where);
        const ws::Object* park = Select("ParkImage");
        if (!ws::IsPortrait(ClassOf(GetParam()))) {
            EXPECT_EQ(park, nullptr);
            return;
        }
        ASSERT_NE(park, nullptr);
        const ws::Rect r = park->Transform().GetScreenRect();
        const ws::Rect build = RectOf(Find("BuildArea"));
        const float width = static_cast<float>(GetParam().width);
        EXPECT_LE(r.x, 1);
        EXPECT_GE(r.x + r.w, width - 1);
        EXPECT_LE(r.y, 1);
        EXPECT_LT(r.y + r.h, build.y);
        EXPECT_LT(build.y - (r.y + r.h), 0.1f * static_cast<float>(GetParam().height))
            << "a bare band stays below the build area";
    };
    const double end = FinishLevel(PlaneWeek);
    WaitUntil(end + 0.5);
    expectPark("ending");
    WaitUntil(end + 8);
    Run("tap HomeButton");
    Run("load 1");
    Run("tap LevelButton" + std::to_string(PlaneWeek + 1));
    Run("frames 1");
    expectPark("complete level opened again");
}

INSTANTIATE_TEST_SUITE_P(Shapes, Endings, ::testing::ValuesIn(TheShapes), ShapeTestName);

} // namespace
} // namespace shapes
