/*
 * Rebuilds play progress from a JSON text in two passes. The Read functions first check the text
 * against the catalogues held by ApplicationModel and collect the changes in a Stored value; the
 * first mismatch ends the reading with a message in the shared error string. Apply then moves the
 * collected values into the catalogues and sets the flags and current levels. ScreenToOpen runs
 * last, since it looks at the current levels that Apply has just set.
 */
#include "Scripts/ModelRestore.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/ContentRules.h"
#include "Scripts/LevelScreens.h"
#include "Scripts/OrderedMapJson.h"

#include "platform/core/JsonRead.h"

#include <algorithm>
#include <cstddef>
#include <set>
#include <utility>
#include <vector>

namespace {

using ws::Json;
using ws::JsonMembers;

// What a stored level changes of its catalogue entry, read in full before
// anything is applied.
struct WordBuildingPlay {
    int progress = 0;
    std::vector<std::string> words;
    std::string currentWord;
    std::vector<std::string> tileStrings;
};

// Both optionals stay unset when the catalogue entry has no such member, and Apply then leaves
// that member of the entry alone. An empty but set list is different: it replaces what the entry
// holds.
struct SortingPlay {
    int progress = 0;
    std::optional<std::vector<std::string>> pickedWords;
    std::optional<OrderedMap<std::string, int>> droppedWords;
};

// Holds a whole model between reading and applying. Element i of each list belongs to level i of
// the matching catalogue, a pairing that ReadCatalogue sets up and Apply relies on.
struct Stored {
    int screen = LevelScreens::Home;
    // The positions are a private agreement between ReadStored and Apply, so a change of order in
    // one must be made in the other.
    bool flags[4] = {};
    std::vector<WordBuildingPlay> wordBuilding;
    std::vector<SortingPlay> sorting;
    std::optional<int> wordBuildingCurrent;
    std::optional<int> sortingCurrent;
};

bool Fail(std::string& error, std::string message) {
    error = std::move(message);
    return false;
}

// The week and kind of a stored level must be its catalogue entry's, and so
// must a teacher's week's title.
bool ReadHead(JsonMembers& members, const std::string& where, int week, int type, const std::string& title,
              int& progress, std::string& error) {
    int storedWeek = 0;
    int storedType = 0;
    if (!members.ReadInt("weekNumber", 0, 1000000, storedWeek) ||
        !members.ReadInt("type", 0, 1000, storedType) || !members.ReadInt("progress", 0, 2, progress))
        return false;
    if (storedWeek != week || storedType != type)
        return Fail(error, where + " is week " + std::to_string(storedWeek) + " of type " +
                               std::to_string(storedType) + ", but this app's is week " +
                               std::to_string(week) + " of type " + std::to_string(type));
    // Stays empty when the stored level has no title, so a level without one passes only if its
    // catalogue entry has an empty title as well.
    std::string storedTitle;
    if (const ws::Json* value = members.Find("title");
        value && !ws::ReadJson(*value, members.Where("title"), storedTitle, error))
        return false;
    if (storedTitle != title)
        return Fail(error,
                    where + " is the week \"" + storedTitle + "\", but this app's is \"" + title + "\"");
    return true;
}

bool NoRepeats(const std::vector<std::string>& words, const std::string& where, std::string& error) {
    std::set<std::string> seen;
    for (std::size_t i = 0; i < words.size(); ++i) {
        // The insert reports false for a word already in the set, so the message names the
        // position of the second occurrence: for "a", "b", "a" that is index 2.
        if (!seen.insert(words[i]).second)
            return Fail(error, ws::JsonElementName(where, i) + ": \"" + words[i] + "\" is there twice");
    }
    return true;
}

bool ReadWordBuilding(const Json& value, const std::string& where, const LXC_Level& entry,
                      WordBuildingPlay& play, std::string& error) {
    JsonMembers members(value, where, error);
    if (!members.IsObject() ||
        !ReadHead(members, where, entry.weekNumber, entry.type, entry.title, play.progress, error) ||
        !members.Read("words", play.words) || !members.Read("currentWord", play.currentWord) ||
        !members.Read("tileStrings", play.tileStrings) || !members.NoOthers())
        return false;
    const std::string wordsWhere = members.Where("words");
    // A level plays as many words as its type says, or all it has if those are fewer: type 4 with
    // 10 words wants 4, type 4 with 3 words wants 3. The inner max comes before the cast because a
    // negative type would otherwise turn into a huge unsigned number.
    const std::size_t wanted =
        std::min(static_cast<std::size_t>(std::max(entry.type, 0)), entry.allWords->size());
    if (play.words.size() != wanted)
        return Fail(error, wordsWhere + " has " + std::to_string(play.words.size()) + " words, not " +
                               std::to_string(wanted));
    for (std::size_t i = 0; i < play.words.size(); ++i) {
        if (!entry.allWords->contains(play.words[i]))
            return Fail(error, ws::JsonElementName(wordsWhere, i) + ": \"" + play.words[i] +
                                   "\" is no word of week " + std::to_string(entry.weekNumber));
    }
    if (!NoRepeats(play.words, wordsWhere, error))
        return false;
    if (std::find(play.words.begin(), play.words.end(), play.currentWord) == play.words.end())
        return Fail(error,
                    members.Where("currentWord") + ": \"" + play.currentWord + "\" is none of the words");
    // The tiles are the level's own, in any order.
    std::vector<std::string> stored = play.tileStrings;
    // Sorting copies lets the comparison ignore order yet still count repeated tiles: b, a, a
    // matches a, a, b but not a, b, b. The order in play.tileStrings must survive, as Apply puts
    // it into the level.
    std::vector<std::string> own = entry.tileStrings;
    std::sort(stored.begin(), stored.end());
    std::sort(own.begin(), own.end());
    if (stored != own)
        return Fail(error, members.Where("tileStrings") + " are not the tiles of week " +
                               std::to_string(entry.weekNumber));
    return true;
}

// A member the content fixes: it must read as the content has it.
bool SameAsContent(JsonMembers& members, std::string_view key, const Json& content, std::string& error) {
    const Json* value = members.Need(key);
    if (!value)
        return false;
    if (*value != content)
        return Fail(error, members.Where(key) + " is not this app's");
    return true;
}

bool ReadPicked(JsonMembers& members, const BNF_Level& entry, SortingPlay& play, std::string& error) {
    if (!members.Read("CS_pickedWords", play.pickedWords.emplace()))
        return false;
    const std::string where = members.Where("CS_pickedWords");
    for (std::size_t i = 0; i < play.pickedWords->size(); ++i) {
        // An entry without a word table accepts no picked word at all; an empty list passes.
        if (!entry.CS_words || !entry.CS_words->contains((*play.pickedWords)[i]))
            return Fail(error, ws::JsonElementName(where, i) + ": \"" + (*play.pickedWords)[i] +
                                   "\" is no word of week " + std::to_string(entry.weekNumber));
    }
    return NoRepeats(*play.pickedWords, where, error);
}

bool ReadDropped(JsonMembers& members, const BNF_Level& entry, SortingPlay& play, std::string& error) {
    const Json* value = members.Need("OS_droppedWords");
    if (!value)
        return false;
    const std::string where = members.Where("OS_droppedWords");
    if (!value->is_object())
        return Fail(error, where + " is not an object");
    OrderedMap<std::string, int>& dropped = play.droppedWords.emplace();
    // Collects the cells taken so far, because two different words could otherwise claim the same
    // one: with one word at cell 3, a second at 3 is refused.
    std::set<int> cells;
    for (const auto& [word, cellValue] : value->items()) {
        const std::string cellWhere = where + "." + word;
        if (!entry.OS_words ||
            std::find(entry.OS_words->begin(), entry.OS_words->end(), word) == entry.OS_words->end())
            return Fail(error, cellWhere + ": \"" + word + "\" is no word of week " +
                                   std::to_string(entry.weekNumber));
        int cell = 0;
        // Both limits are allowed values, hence the minus one: a board of 20 cells would take 0 to
        // 19.
        if (!ws::ReadJsonInt(cellValue, cellWhere, 0, ContentRules::OpenSortBoardCells - 1, cell, error))
            return false;
        if (!cells.insert(cell).second)
            return Fail(error,
                        cellWhere + ": board cell " + std::to_string(cell) + " holds another word already");
        dropped[word] = cell;
    }
    return true;
}

// The catalogue entry, not the stored level, decides which members must be there. A member that
// the entry lacks is never asked for, so the closing NoOthers call refuses it.
bool ReadSorting(const Json& value, const std::string& where, const BNF_Level& entry, SortingPlay& play,
                 std::string& error) {
    JsonMembers members(value, where, error);
    if (!members.IsObject() ||
        !ReadHead(members, where, entry.weekNumber, entry.type, entry.title, play.progress, error) ||
        !SameAsContent(members, "soundBaseUrl", entry.soundBaseUrl, error))
        return false;
    if (entry.CS_containerLabels &&
        !SameAsContent(members, "CS_containerLabels", *entry.CS_containerLabels, error))
        return false;
    if (entry.CS_words && !SameAsContent(members, "CS_words", OrderedMapJson(*entry.CS_words), error))
        return false;
    if (entry.CS_pickedWords && !ReadPicked(members, entry, play, error))
        return false;
    if (entry.OS_words && !SameAsContent(members, "OS_words", *entry.OS_words, error))
        return false;
    if (entry.OS_droppedWords && !ReadDropped(members, entry, play, error))
        return false;
    return members.NoOthers();
}

template <class Level, class Play, class ReadLevel>
bool ReadCatalogue(JsonMembers& root, std::string_view key, const std::vector<Level>& catalogue,
                   std::vector<Play>& plays, ReadLevel readLevel, std::string& error) {
    const Json* value = root.Need(key);
    if (!value)
        return false;
    const std::string where = root.Where(key);
    // Equal lengths are needed before the loop, which uses one index for the stored list, the
    // catalogue and plays.
    if (!value->is_array() || value->size() != catalogue.size())
        return Fail(error,
                    where + " is not a list of this app's " + std::to_string(catalogue.size()) + " levels");
    plays.resize(catalogue.size());
    for (std::size_t i = 0; i < catalogue.size(); ++i) {
        if (!readLevel((*value)[i], ws::JsonElementName(where, i), catalogue[i], plays[i], error))
            return false;
    }
    return true;
}

// Finding nothing under the key is a valid state and leaves current unset; only an index that is
// there and unusable fails.
bool ReadCurrent(JsonMembers& root, std::string_view key, std::size_t levels, std::optional<int>& current,
                 std::string& error) {
    const Json* value = root.Find(key);
    if (!value)
        return true;
    int index = 0;
    // The last valid index is one below the number of levels, so 23 levels allow 0 to 22 and an
    // empty catalogue leaves no valid index. Apply uses the number as a subscript without checking
    // it again.
    if (!ws::ReadJsonInt(*value, root.Where(key), 0, static_cast<int>(levels) - 1, index, error))
        return false;
    current = index;
    return true;
}

bool ReadStored(const Json& document, Stored& stored, std::string& error) {
    JsonMembers root(document, "", error);
    if (!root.IsObject() || !root.ReadInt("screen", LevelScreens::Home, LevelScreens::Last, stored.screen))
        return false;
    const Json* flagsValue = root.Need("flags");
    if (!flagsValue)
        return false;
    JsonMembers flags(*flagsValue, root.Where("flags"), error);
    if (!flags.IsObject() || !flags.Read("LXC_InstructionsPlayed", stored.flags[0]) ||
        !flags.Read("BNF_OS_InstructionsPlayed", stored.flags[1]) ||
        !flags.Read("BNF_CS_SpellingPlayed", stored.flags[2]) ||
        !flags.Read("BNF_CS_ConsonantsPlayed", stored.flags[3]) || !flags.NoOthers())
        return false;
    // The order matters: ReadCatalogue sizes the play list that the ReadCurrent after it takes as
    // its limit, and NoOthers has to wait until the known members have been read. The first
    // failure skips the rest and keeps its message.
    return ReadCatalogue(root, "LXC_Levels", *ApplicationModel::LXC_Levels, stored.wordBuilding,
                         ReadWordBuilding, error) &&
           ReadCurrent(root, "LXC_CurrentLevel", stored.wordBuilding.size(), stored.wordBuildingCurrent,
                       error) &&
           ReadCatalogue(root, "BNF_Levels", *ApplicationModel::BNF_Levels, stored.sorting, ReadSorting,
                         error) &&
           ReadCurrent(root, "BNF_CurrentLevel", stored.sorting.size(), stored.sortingCurrent, error) &&
           root.NoOthers();
}

// The screen a stored model may open: a game screen only with a current
// level of its kind, as the level choices open them.
int ScreenToOpen(const Stored& stored) {
    // Reads the pointers set by Apply, not the indices in stored, so calling this earlier would
    // judge by the previous levels.
    const LXC_Level* building = ApplicationModel::LXC_CurrentLevel;
    const BNF_Level* sorting = ApplicationModel::BNF_CurrentLevel;
    // Screens outside the games pass at once. A game screen that fits neither current level falls
    // through to the home screen, and a null level fits nothing.
    if (!LevelScreens::IsGameScreen(stored.screen) ||
        (building && stored.screen == LevelScreens::ForWordBuilding(building->type)) ||
        (sorting && stored.screen == LevelScreens::ForSorting(sorting->type)))
        return stored.screen;
    return LevelScreens::Home;
}

// Has no way to fail and checks nothing, so it may run only on a Stored that ReadStored has
// accepted. The strings and lists are moved out, which leaves stored good for its screen number
// and indices but not for a second call.
void Apply(Stored& stored) {
    ApplicationModel::LXC_InstructionsPlayed = stored.flags[0];
    ApplicationModel::BNF_OS_InstructionsPlayed = stored.flags[1];
    ApplicationModel::BNF_CS_SpellingPlayed = stored.flags[2];
    ApplicationModel::BNF_CS_ConsonantsPlayed = stored.flags[3];
    std::vector<LXC_Level>& building = *ApplicationModel::LXC_Levels;
    for (std::size_t i = 0; i < building.size(); ++i) {
        WordBuildingPlay& play = stored.wordBuilding[i];
        building[i].progress = play.progress;
        building[i].words = std::move(play.words);
        building[i].currentWord = std::move(play.currentWord);
        building[i].tileStrings = std::move(play.tileStrings);
    }
    std::vector<BNF_Level>& sorting = *ApplicationModel::BNF_Levels;
    for (std::size_t i = 0; i < sorting.size(); ++i) {
        SortingPlay& play = stored.sorting[i];
        sorting[i].progress = play.progress;
        if (play.pickedWords)
            sorting[i].CS_pickedWords = std::move(play.pickedWords);
        if (play.droppedWords)
            sorting[i].OS_droppedWords = std::move(play.droppedWords);
    }
    // Points into the catalogue's own vector, so the pointer holds only while that vector is
    // neither resized nor replaced. Both branches write, so a level chosen before the restore does
    // not linger.
    ApplicationModel::LXC_CurrentLevel =
        stored.wordBuildingCurrent ? &building[static_cast<std::size_t>(*stored.wordBuildingCurrent)]
                                   : nullptr;
    ApplicationModel::BNF_CurrentLevel =
        stored.sortingCurrent ? &sorting[static_cast<std::size_t>(*stored.sortingCurrent)] : nullptr;
}

} // namespace

std::optional<int> RestoreModelJson(std::string_view text, std::string& error) {
    // Comes before any reading because ReadStored dereferences both catalogue pointers.
    ApplicationModel::SetLevels();
    const std::optional<Json> document = ws::ParseJson(text, error);
    if (!document)
        return std::nullopt;
    Stored stored;
    // A failure here has filled only the local value, so the flags, levels and current choices
    // stay as they were.
    if (!ReadStored(*document, stored, error))
        return std::nullopt;
    Apply(stored);
    return ScreenToOpen(stored);
}
