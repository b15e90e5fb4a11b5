/*
 * Turns the built-in content tables and the teachers' packs into the two level catalogues. Awake
 * leads to SetLevels, which runs one builder for each catalogue still absent. Each builder walks
 * its built-in tables by index, then appends the teachers' weeks through ForEachTeacherWeek, so
 * built-in levels come first. Sorting levels point at their words and labels in the tables and
 * packs, so that data must stay in place as long as the catalogues do.
 */
#include "Scripts/ApplicationModel.h"

#include "Scripts/BNF_Data.h"
#include "Scripts/LXC_Data.h"
#include "Scripts/LevelNames.h"
#include "Scripts/TeacherWeeks.h"
#include "tools/ClipNames.h"

#include "platform/core/Object.h"

#include <algorithm>
#include <cstddef>
#include <string>

namespace {

// The row of `weekNumbers` that holds `week`. The content checks guarantee
// that every sorting week has its row.
std::size_t RowOfWeek(const std::vector<int>& weekNumbers, int week) {
    // A week without a row yields weekNumbers.size() rather than an error, so callers compare the
    // result with the table sizes before they index.
    return static_cast<std::size_t>(std::find(weekNumbers.begin(), weekNumbers.end(), week) -
                                    weekNumbers.begin());
}

// Calls `add` with every teacher's week of the activity's game (a closed
// sort also stands for the open sorts: both are sorting) and the folder of
// its clips, in the order of the packs. Weeks left out of a pack keep their
// place in it, untitled, and are skipped.
template <class Add>
void ForEachTeacherWeek(WeekActivity game, Add add) {
    const bool building = game == WeekActivity::WordBuilding;
    for (const WeekPack& pack : TeacherWeeks::Packs())
        for (std::size_t i = 0; i < pack.weeks.size(); ++i) {
            const TeacherWeek& week = pack.weeks[i];
            // Comparing two booleans lets both kinds of sort through: for a ClosedSort game, an
            // open sort gives false != false and is kept.
            if (week.title.empty() || (week.activity == WeekActivity::WordBuilding) != building)
                continue;
            // Folder numbers count from 1 and include skipped weeks: if the second of three weeks
            // is untitled, the third still gets 3.
            add(week, ClipNames::TeacherWeekFolder(pack.id, static_cast<int>(i) + 1));
        }
}

std::vector<LXC_Level> BuildLXC_Levels() {
    std::vector<LXC_Level> levels;
    levels.reserve(LXC_Data::WeekNumbers.size());
    for (std::size_t i = 0; i < LXC_Data::WeekNumbers.size(); ++i) {
        // The tables run in parallel: a row added to WeekNumbers needs its partner at the same
        // index in the others.
        LXC_Level level(LXC_Data::LevelTypes[i], LXC_Data::WeekNumbers[i], LXC_Data::LXC_Words[i]);
        level.tileStrings = LXC_Data::Tiles[i];
        level.SetRandomTiles();
        levels.push_back(std::move(level));
    }
    ForEachTeacherWeek(WeekActivity::WordBuilding, [&](const TeacherWeek& week, const std::string& folder) {
        // Teachers' levels carry week number 0 and are recognised by their title, which is never
        // empty here.
        LXC_Level level(week.type, 0, week.words);
        level.title = week.title;
        level.soundBaseUrl = ClipNames::TeacherLxcPrefix(folder);
        level.tileStrings = week.tiles;
        level.SetRandomTiles();
        levels.push_back(std::move(level));
    });
    return levels;
}

std::vector<BNF_Level> BuildBNF_Levels() {
    std::vector<BNF_Level> levels;
    levels.reserve(BNF_Data::WeekNumbers.size());
    for (std::size_t i = 0; i < BNF_Data::WeekNumbers.size(); ++i) {
        const int week = BNF_Data::WeekNumbers[i];
        const std::string weekText = std::to_string(week);
        BNF_Level level(BNF_Data::LevelTypes[i], week);
        // Type 4 fills the CS_ fields; any other type is handled as an open sort and fills the OS_
        // fields.
        if (level.type == 4) {
            // Closed sorts have tables of their own, so i does not fit them: with CS_WeekNumbers
            // of {20, 23}, week 23 gives k = 1 wherever it stands in WeekNumbers.
            const std::size_t k = RowOfWeek(BNF_Data::CS_WeekNumbers, week);
            if (k < BNF_Data::CS_LevelWords.size() && k < BNF_Data::CS_ContainerLabels.size()) {
                level.CS_containerLabels = &BNF_Data::CS_ContainerLabels[k];
                level.CS_words = &BNF_Data::CS_LevelWords[k];
            }
            level.CS_pickedWords.emplace();
            // For week 23 this gives "Audio/BNF/Week_23/QV_Closed_W23_130_".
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
    // The teacher's sorts follow, closed and open in the order of their packs.
    ForEachTeacherWeek(WeekActivity::ClosedSort, [&](const TeacherWeek& week, const std::string& folder) {
        BNF_Level level(week.type, 0);
        level.title = week.title;
        // The activity, not the type number, picks the branch for a teacher's week.
        if (week.activity == WeekActivity::ClosedSort) {
            level.CS_containerLabels = &week.jarLabels;
            level.CS_words = &week.jarWords;
            level.CS_pickedWords.emplace();
            level.soundBaseUrl = ClipNames::TeacherClosedSortSoundBase(folder);
            level.wrongAnswerClip = ClipNames::TeacherClosedSortWrongAnswer(folder);
        } else {
            level.OS_words = &week.openWords;
            level.OS_droppedWords.emplace();
            level.soundBaseUrl = ClipNames::TeacherOpenSortSoundBase(folder);
        }
        levels.push_back(std::move(level));
    });
    return levels;
}

} // namespace

// A repeated call leaves a built catalogue alone, which keeps pointers to its levels valid and its
// random draws unchanged.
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
    // The current levels point into the catalogues, so they are cleared along with them and cannot
    // dangle.
    LXC_CurrentLevel = nullptr;
    BNF_CurrentLevel = nullptr;
    LXC_Levels.reset();
    BNF_Levels.reset();
}

void ApplicationModel::Awake() {
    GetObject()->MarkSurvivesScreenChange();
    SetLevels();
}

// A titled level is a teacher's and is judged by its jar labels; without labels, as in an open
// sort, the answer is false. Untitled levels are judged by week number alone.
bool CountsConsonants(const BNF_Level& level) {
    if (!level.title.empty())
        return level.CS_containerLabels && CountsConsonants(*level.CS_containerLabels);
    return level.weekNumber == 23;
}
