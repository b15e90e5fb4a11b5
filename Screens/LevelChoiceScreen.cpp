#include "Screens/AppScreens.h"
#include "Screens/ScreenParts.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Choice.h"
#include "Scripts/LXCLevelController.h"

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

using namespace ScreenParts;

namespace {

// The grid of level buttons for a number of levels: large buttons, a few
// columns, all within the central 2048 design units and below the bar.
struct GridLayout {
    int columns = 1;
    ws::Vec2 buttonSize;
    ws::Vec2 gap;
    int fontSize = 60;
};

GridLayout LayoutFor(std::size_t count) {
    if (count <= 8)
        return {4, {380, 279}, {70, 110}, 64};
    if (count <= 15)
        return {5, {320, 235}, {50, 60}, 52};
    return {5, {290, 213}, {48, 32}, 46};
}

// The level-choice design both activities share. Buttons stand in
// catalogue order, left to right and top to bottom; each has the picture of
// a level not started, a pressed look and a label below it, which the
// controller sets up from the catalogue when the screen is created.
template <class Controller>
void BuildLevelChoice(const std::string& title, std::size_t levelCount) {
    ws::Object* canvas = MakeCanvas("LevelChoiceScreen");
    auto* controller = canvas->AddComponent<Controller>();
    const ws::Ref<Controller> choice(controller);
    controller->incompleteStateUnselected = "LevelChoice/LevelButton_Started";
    controller->incompleteStateSelected = "LevelChoice/LevelButton_Started_Pressed";
    controller->completeStateUnselected = "LevelChoice/LevelButton_Complete";
    controller->completeStateSelected = "LevelChoice/LevelButton_Complete_Pressed";

    AddCoverBackground(canvas, "LevelChoice/Background", {2732, 1536});
    BuildNavigationBar(canvas, title, CallOn(choice, &Controller::DidTapHelpButton));

    const GridLayout grid = LayoutFor(levelCount);
    const int rows = static_cast<int>((levelCount + static_cast<std::size_t>(grid.columns) - 1) /
                                      static_cast<std::size_t>(grid.columns));
    const float width = static_cast<float>(grid.columns) * grid.buttonSize.x +
                        static_cast<float>(grid.columns - 1) * grid.gap.x;
    const float height =
        static_cast<float>(rows) * grid.buttonSize.y + static_cast<float>(rows - 1) * grid.gap.y;
    // Centred in the space below the navigation bar.
    ws::Object* area =
        MakeBox("LevelButtons", canvas, {0.5f, 0.5f}, {0, -NavigationBarHeight / 2 + 10}, {width, height});

    for (std::size_t i = 0; i < levelCount; ++i) {
        const int column = static_cast<int>(i) % grid.columns;
        const int row = static_cast<int>(i) / grid.columns;
        // Centre the last row when it is not full.
        const int inRow = std::min<int>(grid.columns, static_cast<int>(levelCount) - row * grid.columns);
        const float rowWidth =
            static_cast<float>(inRow) * grid.buttonSize.x + static_cast<float>(inRow - 1) * grid.gap.x;
        const float x =
            (width - rowWidth) / 2 + static_cast<float>(column) * (grid.buttonSize.x + grid.gap.x);
        const float y = -static_cast<float>(row) * (grid.buttonSize.y + grid.gap.y);
        const int levelNumber = static_cast<int>(i);
        ws::Button* button =
            MakePictureButton("LevelButton" + std::to_string(i + 1), area, {0, 1}, {x, y}, grid.buttonSize,
                              "LevelChoice/LevelButton_NotStarted",
                              "LevelChoice/LevelButton_NotStarted_Pressed", [choice, levelNumber] {
                                  if (Controller* owner = choice.Get())
                                      owner->StartGame(levelNumber);
                              });
        // The label sits on the free band across the face, a little below
        // the middle, clear of the corner badges.
        ws::Object* label = MakeStretched("Label", button->GetObject());
        label->Transform().anchoredPosition = {0, -grid.buttonSize.y * 0.03f};
        AddLabel(label, "Week", grid.fontSize, Navy);
        controller->levelButtons.emplace_back(button->GetObject());
    }
}

} // namespace

void BuildLevelChoiceScreen(ws::Scene&, LevelChoiceKind kind) {
    EnsureAppServices();
    ApplicationModel::SetLevels();
    if (kind == LevelChoiceKind::WordBuilding)
        BuildLevelChoice<LXCLevelController>("Lexicrane!", ApplicationModel::LXC_Levels->size());
    else
        BuildLevelChoice<BNF_Choice>("Binnify!", ApplicationModel::BNF_Levels->size());
}
