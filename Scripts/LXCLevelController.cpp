/*
 * Gives the shared level choice its view of ApplicationModel::LXC_Levels, one level per index, and
 * records the chosen one in LXC_CurrentLevel. Without a level list it reports no levels and a
 * current index of -1.
 */
#include "Scripts/LXCLevelController.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/LevelNames.h"

LXCLevelController::LXCLevelController()
    : LevelChoiceController("word-building level choice", "Audio/General/QV_LXC_Selector_Help_20") {
}

std::size_t LXCLevelController::LevelCount() const {
    return ApplicationModel::LXC_Levels ? ApplicationModel::LXC_Levels->size() : 0;
}

// Reads the list unchecked, so `i` must be below LevelCount().
LevelChoiceController::LevelFacts LXCLevelController::Level(std::size_t i) const {
    const LXC_Level& level = (*ApplicationModel::LXC_Levels)[i];
    return {LevelName(level), level.progress, level.type, !level.title.empty()};
}

void LXCLevelController::MakeCurrent(std::size_t i) {
    ApplicationModel::LXC_CurrentLevel = &(*ApplicationModel::LXC_Levels)[i];
}

int LXCLevelController::CurrentIndex() const {
    return ApplicationModel::LXC_Levels
               ? IndexOf(*ApplicationModel::LXC_Levels, ApplicationModel::LXC_CurrentLevel)
               : -1;
}
