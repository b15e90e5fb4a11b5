#include "Screens/AppScreens.h"
#include "Screens/LevelPageTable.h"
#include "Screens/ScreenParts.h"
#include "Screens/Shapes.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Choice.h"
#include "Scripts/LXCLevelController.h"
#include "Scripts/LevelChoiceController.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/Button.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

using namespace ScreenParts;

namespace {

constexpr float PageDotSize = 44;
constexpr float PageDotGap = 30;
// Between the grid and the page buttons, and the page buttons and the dots.
constexpr float PageButtonGap = 24;

// Lays out one page of buttons, `count` of them, in `page`'s grid: left to
// right and top to bottom, a last row that is not full centred.
template <class Controller>
void BuildPageButtons(ws::Object* pageObject, Controller* controller, const ws::Ref<Controller>& choice,
                      const LevelPageSize& page, std::size_t first, std::size_t count, float width) {
    for (std::size_t k = 0; k < count; ++k) {
        const int column = static_cast<int>(k) % page.columns;
        const int row = static_cast<int>(k) / page.columns;
        const int inRow = std::min<int>(page.columns, static_cast<int>(count) - row * page.columns);
        const float rowWidth =
            static_cast<float>(inRow) * page.buttonSize.x + static_cast<float>(inRow - 1) * page.gap.x;
        const float x =
            (width - rowWidth) / 2 + static_cast<float>(column) * (page.buttonSize.x + page.gap.x);
        const float y = -static_cast<float>(row) * (page.buttonSize.y + page.gap.y);
        const int levelNumber = static_cast<int>(first + k);
        ws::Button* button =
            MakePictureButton("LevelButton" + std::to_string(first + k + 1), pageObject, {0, 1}, {x, y},
                              page.buttonSize, "LevelChoice/LevelButton_NotStarted",
                              "LevelChoice/LevelButton_NotStarted_Pressed", [choice, levelNumber] {
                                  if (Controller* owner = choice.Get())
                                      owner->StartGame(levelNumber);
                              });
        // The label sits on the free band across the face, a little below
        // the middle, clear of the corner badges.
        ws::Object* label = MakeStretched("Label", button->GetObject());
        label->Transform().anchoredPosition = {0, -page.buttonSize.y * 0.03f};
        AddLabel(label, "Week", page.fontSize, Navy);
        // The mark of a teacher's week, at the top between the corner badges
        // (a started week's star, a complete week's check), clear of the
        // label; the controller shows it on those weeks only.
        const float markSize = page.buttonSize.x * 0.2f;
        ws::Object* mark = MakeBox(LevelChoiceController::TeacherMarkName, button->GetObject(), {0.5f, 1},
                                   {0, -page.buttonSize.y * 0.07f}, {markSize, markSize});
        AddImage(mark, "LevelChoice/TeacherMark")->raycastTarget = false;
        mark->SetActive(false);
        controller->levelButtons.emplace_back(button->GetObject());
    }
}

// The previous and next page buttons and one dot per page, around the grid
// `area` of `gridSize`.
template <class Controller>
void BuildPageControls(ws::Object* area, Controller* controller, const ws::Ref<Controller>& choice,
                       const LevelPageSize& page, std::size_t pageCount, ws::Vec2 gridSize) {
    const float size = page.pageButtonSize;
    const bool beside = page.pageButtons == PageButtonsPlace::Beside;
    // Positions from the grid's centre. Beside: left and right of the
    // grid's middle. Below: under its two ends, the dots between them.
    const float x = beside ? gridSize.x / 2 + PageButtonGap + size / 2 : gridSize.x / 2 - size / 2;
    const float y = beside ? 0 : -gridSize.y / 2 - PageButtonGap - size / 2;
    const auto pageButton = [&](const std::string& name, float side, void (Controller::*action)()) {
        return MakePictureButton(name, area, {0.5f, 0.5f}, {side * x, y}, {size, size}, "LevelChoice/" + name,
                                 "LevelChoice/" + name + "_Pressed", CallOn(choice, action))
            ->GetObject();
    };
    controller->previousPageButton =
        pageButton("PreviousPageButton", -1, &Controller::DidTapPreviousPageButton);
    controller->nextPageButton = pageButton("NextPageButton", 1, &Controller::DidTapNextPageButton);

    const float dotsWidth =
        static_cast<float>(pageCount) * PageDotSize + static_cast<float>(pageCount - 1) * PageDotGap;
    const float dotsY = beside ? -gridSize.y / 2 - PageButtonGap - PageDotSize / 2 : y;
    ws::Object* dots = MakeBox("PageDots", area, {0.5f, 0.5f}, {0, dotsY}, {dotsWidth, PageDotSize});
    for (std::size_t k = 0; k < pageCount; ++k) {
        ws::Object* dot =
            MakeBox("PageDot" + std::to_string(k + 1), dots, {0, 0},
                    {static_cast<float>(k) * (PageDotSize + PageDotGap), 0}, {PageDotSize, PageDotSize});
        AddImage(dot, "LevelChoice/PageDot")->raycastTarget = false;
        controller->pageDots.emplace_back(dot);
    }
    controller->shownPageDot = "LevelChoice/PageDot_Shown";
    controller->otherPageDot = "LevelChoice/PageDot";
}

// The level-choice design both activities share. Buttons stand in
// catalogue order, left to right and top to bottom, page after page; each
// has the picture of a level not started, a pressed look and a label on it,
// which the controller sets up from the catalogue when the screen is
// created, and the controller shows the page of the current level.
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

    // The pages differ between the layout classes: a rotation opens the
    // screen again in the new class's pages.
    ReopenOnLayoutClassChange(canvas);
    const LevelPageSize page = ChooseLevelPage(LevelPageTable(CurrentLayoutClass()), levelCount);
    const std::size_t perPage = std::max<std::size_t>(page.PerPage(), 1);
    const std::size_t pageCount = std::max<std::size_t>((levelCount + perPage - 1) / perPage, 1);
    // The grid is as large as a full page when there are several, so the
    // buttons stand in the same places on every page.
    const std::size_t shown = pageCount > 1 ? perPage : levelCount;
    const int rows = static_cast<int>((shown + static_cast<std::size_t>(page.columns) - 1) /
                                      static_cast<std::size_t>(page.columns));
    const int columns = std::min<int>(page.columns, static_cast<int>(std::max<std::size_t>(shown, 1)));
    const ws::Vec2 gridSize{
        static_cast<float>(columns) * page.buttonSize.x + static_cast<float>(columns - 1) * page.gap.x,
        static_cast<float>(rows) * page.buttonSize.y + static_cast<float>(rows - 1) * page.gap.y};
    // Centred in the space below the navigation bar, with the page controls
    // below the grid counted in when there are pages.
    float below = 0;
    if (pageCount > 1)
        below = page.pageButtons == PageButtonsPlace::Below ? PageButtonGap + page.pageButtonSize
                                                            : PageButtonGap + PageDotSize;
    ws::Object* area = MakeBox("LevelButtons", canvas, {0.5f, 0.5f},
                               {0, -NavigationBarHeight() / 2 + 10 + below / 2}, gridSize);
    controller->levelsPerPage = perPage;
    for (std::size_t p = 0; p < pageCount; ++p) {
        const std::size_t first = p * perPage;
        ws::Object* pageObject = MakeStretched("LevelPage" + std::to_string(p + 1), area);
        BuildPageButtons(pageObject, controller, choice, page, first, std::min(perPage, levelCount - first),
                         gridSize.x);
        if (pageCount > 1)
            controller->levelPages.emplace_back(pageObject);
    }
    if (pageCount > 1)
        BuildPageControls(area, controller, choice, page, pageCount, gridSize);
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
