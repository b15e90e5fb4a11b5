#include "Scripts/BNF_Choice.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/AudioScript.h"
#include "Scripts/LevelButtonStyle.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"

#include <cstddef>
#include <string>

void BNF_Choice::Awake() {
    // The catalogue normally exists already (the home screen builds it);
    // building it here keeps a screen opened first from showing nothing.
    ApplicationModel::SetLevels();
    const std::vector<BNF_Level>& levels = *ApplicationModel::BNF_Levels;
    const LevelButtonLooks looks{incompleteStateUnselected, completeStateUnselected, incompleteStateSelected,
                                 completeStateSelected};
    if (levelButtons.size() < levels.size())
        ws::Log::Error("sorting level choice: " + std::to_string(levelButtons.size()) + " buttons for " +
                       std::to_string(levels.size()) + " levels");
    for (std::size_t i = 0; i < levels.size() && i < levelButtons.size(); ++i)
        if (ws::Object* button = levelButtons[i].Get())
            StyleLevelButton(*button, levels[i].weekNumber, levels[i].progress, looks);
}

void BNF_Choice::StartGame(int levelNumber) {
    if (!ApplicationModel::BNF_Levels || levelNumber < 0 ||
        static_cast<std::size_t>(levelNumber) >= ApplicationModel::BNF_Levels->size()) {
        ws::Log::Error("sorting level choice: no level " + std::to_string(levelNumber));
        return;
    }
    BNF_Level& level = (*ApplicationModel::BNF_Levels)[static_cast<std::size_t>(levelNumber)];
    ApplicationModel::BNF_CurrentLevel = &level;
    if (const int screen = ScreenForType(level.type); screen >= 0)
        ws::Engine::Current().LoadScreen(screen);
}

void BNF_Choice::DidTapHelpButton() {
    AudioScript::PlayAudio("Audio/General/QV_Sort_Selector_Help_30");
}

int BNF_Choice::ScreenForType(int type) {
    switch (type) {
    case 3:
        return 5;
    case 4:
        return 4;
    default:
        return -1;
    }
}
