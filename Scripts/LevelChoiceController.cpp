/*
 * Fills a level-choice screen from the catalogue that subclasses reach through the virtual
 * methods, and turns taps into page changes or a screen load. Awake makes sure the catalogue
 * exists, styles the buttons once and opens a page; later page turns only switch objects and dot
 * pictures. ShowPage alone writes shownPage, so pages, dots and arrows stay in step.
 */
#include "Scripts/LevelChoiceController.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/LevelButtonStyle.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"

#include <algorithm>

#include <utility>

LevelChoiceController::LevelChoiceController(std::string activityName, std::string helpClipName)
    : activity(std::move(activityName)), helpClip(std::move(helpClipName)) {
}

void LevelChoiceController::Awake() {
    // The catalogue normally exists already (the home screen builds it);
    // building it here keeps a screen opened first from showing nothing.
    ApplicationModel::SetLevels();
    const std::size_t count = LevelCount();
    const LevelButtonLooks looks{incompleteStateUnselected, completeStateUnselected, incompleteStateSelected,
                                 completeStateSelected};
    if (levelButtons.size() < count)
        ws::Log::Error(activity + ": " + std::to_string(levelButtons.size()) + " buttons for " +
                       std::to_string(count) + " levels");
    // Stops at the shorter of the two lists: levels beyond the buttons are only logged above, and
    // spare buttons keep their designed look.
    for (std::size_t i = 0; i < count && i < levelButtons.size(); ++i)
        if (ws::Object* button = levelButtons[i].Get()) {
            const LevelFacts level = Level(i);
            StyleLevelButton(*button, level.name, level.progress, looks);
            if (ws::Object* mark = button->FindChild(TeacherMarkName))
                mark->SetActive(level.teachers);
        }
    const int current = CurrentIndex();
    // With 6 levels per page, current level 13 opens page 13 / 6 = 2; -1 (no current level) opens
    // page 0. The max keeps a levelsPerPage of 0 from dividing by zero.
    ShowPage(current >= 0 ? static_cast<std::size_t>(current) / std::max<std::size_t>(levelsPerPage, 1) : 0);
}

void LevelChoiceController::ShowPage(std::size_t page) {
    // Also keeps size() - 1 below from wrapping around.
    if (levelPages.empty())
        return;
    shownPage = std::min(page, levelPages.size() - 1);
    for (std::size_t k = 0; k < levelPages.size(); ++k)
        if (ws::Object* object = levelPages[k].Get())
            object->SetActive(k == shownPage);
    for (std::size_t k = 0; k < pageDots.size(); ++k)
        if (ws::Object* dot = pageDots[k].Get())
            if (ws::Image* image = dot->GetComponent<ws::Image>())
                image->sprite = k == shownPage ? shownPageDot : otherPageDot;
    if (ws::Object* previous = previousPageButton.Get())
        previous->SetActive(shownPage > 0);
    if (ws::Object* next = nextPageButton.Get())
        next->SetActive(shownPage + 1 < levelPages.size());
}

void LevelChoiceController::DidTapPreviousPageButton() {
    if (shownPage > 0)
        ShowPage(shownPage - 1);
}

void LevelChoiceController::DidTapNextPageButton() {
    // Needs no bound check, as ShowPage clamps to the last page.
    ShowPage(shownPage + 1);
}

void LevelChoiceController::StartGame(int levelNumber) {
    // An empty catalogue has a count of 0, so every number is refused here.
    if (levelNumber < 0 || static_cast<std::size_t>(levelNumber) >= LevelCount()) {
        ws::Log::Error(activity + ": no level " + std::to_string(levelNumber));
        return;
    }
    const auto index = static_cast<std::size_t>(levelNumber);
    MakeCurrent(index);
    if (const int screen = ScreenFor(Level(index).type); screen >= 0)
        ws::Engine::Current().LoadScreen(screen);
}

void LevelChoiceController::DidTapHelpButton() {
    AudioScript::PlayAudio(helpClip);
}
