/*
 * Supplies the sorting levels to the shared level-choice screen by index; a list that is not set
 * yet reads as zero levels and no current one.
 */
#include "Scripts/BNF_Choice.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/LevelNames.h"

BNF_Choice::BNF_Choice()
    : LevelChoiceController("sorting level choice", "Audio/General/QV_Sort_Selector_Help_30") {
}

std::size_t BNF_Choice::LevelCount() const {
    return ApplicationModel::BNF_Levels ? ApplicationModel::BNF_Levels->size() : 0;
}

// `i` must be below LevelCount().
LevelChoiceController::LevelFacts BNF_Choice::Level(std::size_t i) const {
    const BNF_Level& level = (*ApplicationModel::BNF_Levels)[i];
    return {LevelName(level), level.progress, level.type, !level.title.empty()};
}

// Keeps the address of the list's own element, so the list must stay in place while the level is
// current.
void BNF_Choice::MakeCurrent(std::size_t i) {
    ApplicationModel::BNF_CurrentLevel = &(*ApplicationModel::BNF_Levels)[i];
}

int BNF_Choice::CurrentIndex() const {
    return ApplicationModel::BNF_Levels
               ? IndexOf(*ApplicationModel::BNF_Levels, ApplicationModel::BNF_CurrentLevel)
               : -1;
}
