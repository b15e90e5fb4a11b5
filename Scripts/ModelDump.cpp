/*
 * Turns the app's model state into JSON text: the screen index, the played flags, both level
 * catalogues and the current level of each. DumpModelJson reads the ApplicationModel statics and
 * changes none of them. CatalogueJson picks the LevelJson overload by level type, and both
 * overloads extend the object LevelHead starts. Current levels are pointers into the catalogues,
 * so they are written as indices.
 */
#include "Scripts/ModelDump.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/OrderedMapJson.h"

#include "platform/core/JsonWrite.h"

#include <optional>
#include <vector>

namespace {

using ws::Json;

// The fields both kinds of level have.
template <class Level>
Json LevelHead(const Level& level) {
    Json json = {{"weekNumber", level.weekNumber}, {"progress", level.progress}, {"type", level.type}};
    // A teacher's week, only: its title.
    if (!level.title.empty())
        json["title"] = level.title;
    return json;
}

// Leaves out allWords, which points to constant content rather than play state.
Json LevelJson(const LXC_Level& level) {
    Json json = LevelHead(level);
    json["words"] = level.words;
    json["currentWord"] = level.currentWord;
    json["tileStrings"] = level.tileStrings;
    return json;
}

Json LevelJson(const BNF_Level& level) {
    Json json = LevelHead(level);
    json["soundBaseUrl"] = level.soundBaseUrl;
    // This field and the ones below are written only when set, so a missing key means unset, while
    // a set but empty list still gets its key.
    if (level.CS_containerLabels)
        json["CS_containerLabels"] = *level.CS_containerLabels;
    if (level.CS_words)
        json["CS_words"] = OrderedMapJson(*level.CS_words);
    if (level.CS_pickedWords)
        json["CS_pickedWords"] = *level.CS_pickedWords;
    if (level.OS_words)
        json["OS_words"] = *level.OS_words;
    if (level.OS_droppedWords)
        json["OS_droppedWords"] = OrderedMapJson(*level.OS_droppedWords);
    return json;
}

template <class Level>
Json CatalogueJson(const std::optional<std::vector<Level>>& levels) {
    // Null stands for a catalogue that does not exist yet; one that exists without levels gives an
    // empty array instead.
    if (!levels)
        return nullptr;
    Json json = Json::array();
    for (const Level& level : *levels)
        json.push_back(LevelJson(level));
    return json;
}

// The current level as its catalogue index; null when none is chosen (or, which
// never happens, when it is not a catalogue entry).
template <class Level>
Json CurrentIndexJson(const std::optional<std::vector<Level>>& levels, const Level* current) {
    if (levels && current) {
        for (std::size_t i = 0; i < levels->size(); ++i) {
            // Compares addresses, not contents, so levels with equal fields are still told apart;
            // a pointer to the third entry gives 2.
            if (&(*levels)[i] == current)
                return i;
        }
    }
    return nullptr;
}

} // namespace

std::string DumpModelJson(int screenIndex) {
    Json json;
    json["screen"] = screenIndex;
    json["flags"] = {{"LXC_InstructionsPlayed", ApplicationModel::LXC_InstructionsPlayed},
                     {"BNF_OS_InstructionsPlayed", ApplicationModel::BNF_OS_InstructionsPlayed},
                     {"BNF_CS_SpellingPlayed", ApplicationModel::BNF_CS_SpellingPlayed},
                     {"BNF_CS_ConsonantsPlayed", ApplicationModel::BNF_CS_ConsonantsPlayed}};
    json["LXC_Levels"] = CatalogueJson(ApplicationModel::LXC_Levels);
    // Index 0 is a real level here, so readers must test for null to learn that none is chosen.
    json["LXC_CurrentLevel"] =
        CurrentIndexJson(ApplicationModel::LXC_Levels, ApplicationModel::LXC_CurrentLevel);
    json["BNF_Levels"] = CatalogueJson(ApplicationModel::BNF_Levels);
    json["BNF_CurrentLevel"] =
        CurrentIndexJson(ApplicationModel::BNF_Levels, ApplicationModel::BNF_CurrentLevel);
    return ws::JsonLine(json);
}
