#include "Scripts/LevelChoiceController.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/LevelButtonStyle.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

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
    for (std::size_t i = 0; i < count && i < levelButtons.size(); ++i)
        if (ws::Object* button = levelButtons[i].Get()) {
            const LevelFacts level = Level(i);
            StyleLevelButton(*button, level.weekNumber, level.progress, looks);
        }
}

void LevelChoiceController::StartGame(int levelNumber) {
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
