#include "Scripts/LXCLevelController.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/LevelButtonStyle.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <string>

void LXCLevelController::Awake() {
    // The catalogue normally exists already (the home screen builds it);
    // building it here keeps a screen opened first from showing nothing.
    ApplicationModel::SetLevels();
    const std::vector<LXC_Level>& levels = *ApplicationModel::LXC_Levels;
    const LevelButtonLooks looks{incompleteStateUnselected, completeStateUnselected, incompleteStateSelected,
                                 completeStateSelected};
    if (levelButtons.size() < levels.size())
        ws::Log::Error("word-building level choice: " + std::to_string(levelButtons.size()) +
                       " buttons for " + std::to_string(levels.size()) + " levels");
    for (std::size_t i = 0; i < levels.size() && i < levelButtons.size(); ++i)
        if (ws::Object* button = levelButtons[i].Get())
            StyleLevelButton(*button, levels[i].weekNumber, levels[i].progress, looks);
}

void LXCLevelController::StartGame(int levelNumber) {
    if (!ApplicationModel::LXC_Levels || levelNumber < 0 ||
        static_cast<std::size_t>(levelNumber) >= ApplicationModel::LXC_Levels->size()) {
        ws::Log::Error("word-building level choice: no level " + std::to_string(levelNumber));
        return;
    }
    LXC_Level& level = (*ApplicationModel::LXC_Levels)[static_cast<std::size_t>(levelNumber)];
    ApplicationModel::LXC_CurrentLevel = &level;
    if (const int screen = ScreenForType(level.type); screen >= 0)
        ws::Engine::Current().LoadScreen(screen);
}

void LXCLevelController::DidTapHelpButton() {
    AudioScript::PlayAudio("Audio/General/QV_LXC_Selector_Help_20");
}

int LXCLevelController::ScreenForType(int type) {
    switch (type) {
    case 12:
        return 3;
    case 16:
        return 7;
    case 20:
        return 6;
    default:
        return -1;
    }
}
