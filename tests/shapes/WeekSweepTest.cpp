// Every week of every game opened at the phone shapes, where room is
// scarcest: the shape rules hold for each week's own tiles and words, not
// only for the weeks the shape table opens. In word building a tile dragged
// onto the build area also lands there.

#include "ShapeScenario.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Level.h"
#include "Scripts/LXC_City12.h"
#include "Scripts/LXC_Data.h"
#include "Scripts/LXC_Level.h"
#include "Scripts/LevelScreens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace shapes {
namespace {

constexpr Shape Phones[] = {{1334, 750, 2}, {750, 1334, 2}, {2340, 1080, 3}, {1080, 2340, 3}};

class WeekSweep : public ShapeScenario, public ::testing::WithParamInterface<Shape> {};

TEST_P(WeekSweep, EveryWordBuildingWeekKeepsTheShapeRules) {
    StartAt(GetParam(), WordStudyConfig());
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size(); ++row) {
        Run("load 1");
        Run("tap LevelButton" + std::to_string(row + 1));
        Run("frames 1");
        const std::string where = "word building week " + std::to_string(LXC_Data::WeekNumbers[row]);
        CheckShape(where);
        // And the child can build there: the first tile of the word lands.
        const std::vector<std::string> tiles = ApplicationModel::LXC_CurrentLevel->GetTilesForCurrentWord();
        ASSERT_FALSE(tiles.empty());
        Run("drag \"TilesArea/text:" + tiles[0] + "\" DroppableCell");
        const ws::Object* object = Find("LXC_City12Controller");
        const LXC_City12* controller = object ? object->GetComponent<LXC_City12>() : nullptr;
        ASSERT_NE(controller, nullptr);
        EXPECT_EQ(controller->GetDroppedCells().size(), 1u) << where;
        CheckShape(where + " tile placed");
        Run("tap HomeButton");
    }
    checker->Report();
}

// A 21:9 tablet shows no wide empty bands beside the tiles: they and the
// build area span most of its width in every week.
class WideTablet : public ShapeScenario {};

TEST_F(WideTablet, EveryWordBuildingWeekSpansTheScreen) {
    const Shape wide{2560, 1080, 1};
    StartAt(wide, WordStudyConfig());
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size(); ++row) {
        Run("load 1");
        Run("tap LevelButton" + std::to_string(row + 1));
        Run("frames 1");
        const std::string week = "week " + std::to_string(LXC_Data::WeekNumbers[row]);
        for (const auto& [name, share] : {std::pair{"TilesArea", 0.6f}, std::pair{"BuildArea", 0.55f}}) {
            const ws::Object* object = Find(name);
            ASSERT_NE(object, nullptr) << week << " " << name;
            EXPECT_GE(object->Transform().GetScreenRect().w, share * static_cast<float>(wide.width))
                << week << ": " << name;
        }
        Run("tap HomeButton");
    }
}

TEST_P(WeekSweep, EverySortingWeekKeepsTheShapeRules) {
    StartAt(GetParam(), WordStudyConfig());
    ApplicationModel::SetLevels();
    for (BNF_Level& level : *ApplicationModel::BNF_Levels) {
        ApplicationModel::BNF_CurrentLevel = &level;
        Run("load " + std::to_string(LevelScreens::ForSorting(level.type)));
        Run("wait 0.5");
        CheckShape("sorting week " + std::to_string(level.weekNumber));
    }
    checker->Report();
}

INSTANTIATE_TEST_SUITE_P(Phones, WeekSweep, ::testing::ValuesIn(Phones), ShapeTestName);

} // namespace
} // namespace shapes
