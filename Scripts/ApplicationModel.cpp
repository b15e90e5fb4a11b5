#include "Scripts/ApplicationModel.h"

#include "Scripts/BNF_Data.h"
#include "Scripts/LXC_Data.h"

#include "platform/core/Object.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// The row of `weekNumbers` that holds `week`. The content checks guarantee
// that every sorting week has its row.
std::size_t RowOfWeek(const std::vector<int>& weekNumbers, int week) {
    return static_cast<std::size_t>(std::find(weekNumbers.begin(), weekNumbers.end(), week) -
                                    weekNumbers.begin());
}

std::vector<LXC_Level> BuildLXC_Levels() {
    std::vector<LXC_Level> levels;
    levels.reserve(LXC_Data::WeekNumbers.size());
    for (std::size_t i = 0; i < LXC_Data::WeekNumbers.size(); ++i) {
        LXC_Level level(LXC_Data::LevelTypes[i], LXC_Data::WeekNumbers[i], LXC_Data::LXC_Words[i]);
        level.tileStrings = LXC_Data::Tiles[i];
        level.SetRandomTiles();
        levels.push_back(std::move(level));
    }
    return levels;
}

std::vector<BNF_Level> BuildBNF_Levels() {
    std::vector<BNF_Level> levels;
    levels.reserve(BNF_Data::WeekNumbers.size());
    for (std::size_t i = 0; i < BNF_Data::WeekNumbers.size(); ++i) {
        const int week = BNF_Data::WeekNumbers[i];
        const std::string weekText = std::to_string(week);
        BNF_Level level(BNF_Data::LevelTypes[i], week);
        if (level.type == 4) {
            const std::size_t k = RowOfWeek(BNF_Data::CS_WeekNumbers, week);
            if (k < BNF_Data::CS_LevelWords.size() && k < BNF_Data::CS_ContainerLabels.size()) {
                level.CS_containerLabels = &BNF_Data::CS_ContainerLabels[k];
                level.CS_words = &BNF_Data::CS_LevelWords[k];
            }
            level.CS_pickedWords.emplace();
            level.soundBaseUrl = "Audio/BNF/Week_" + weekText + "/QV_Closed_W" + weekText + "_130_";
        } else {
            const std::size_t k = RowOfWeek(BNF_Data::OS_WeekNumbers, week);
            if (k < BNF_Data::OS_LevelWords.size())
                level.OS_words = &BNF_Data::OS_LevelWords[k];
            level.OS_droppedWords.emplace();
            level.soundBaseUrl = "Audio/BNF/Week_" + weekText + "/QV_Open_W" + weekText + "_170_";
        }
        levels.push_back(std::move(level));
    }
    return levels;
}

} // namespace

void ApplicationModel::SetLevels() {
    if (!LXC_Levels)
        LXC_Levels = BuildLXC_Levels();
    if (!BNF_Levels)
        BNF_Levels = BuildBNF_Levels();
}

void ApplicationModel::ResetForTests() {
    LXC_InstructionsPlayed = false;
    BNF_OS_InstructionsPlayed = false;
    BNF_CS_SpellingPlayed = false;
    BNF_CS_ConsonantsPlayed = false;
    LXC_CurrentLevel = nullptr;
    BNF_CurrentLevel = nullptr;
    LXC_Levels.reset();
    BNF_Levels.reset();
}

void ApplicationModel::Awake() {
    GetObject()->MarkSurvivesScreenChange();
    SetLevels();
}
