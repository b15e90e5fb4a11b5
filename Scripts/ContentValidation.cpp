/*
 * Checks the word-building and sorting tables and returns the faults found as readable messages,
 * throwing nothing itself. The tables are parallel lists, so each validator first compares row
 * counts and then walks only the rows that its lists have in common, which keeps the indexing in
 * range when one list is short. A fault does not stop the run: the small check helpers append to
 * one shared error list, so a single pass reports problems from many rows. The validators take
 * their tables as arguments, and the compiled data reaches them as copies.
 */
#include "Scripts/ContentValidation.h"

#include "Scripts/BNF_Data.h"
#include "Scripts/ContentRules.h"
#include "Scripts/LXC_Data.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace {

// The quotes keep an empty text visible in a message, where it shows as "".
std::string Quoted(const std::string& text) {
    return "\"" + text + "\"";
}

// "1 row", "2 rows".
std::string Count(std::size_t n, const std::string& noun) {
    // Only exactly one is singular, so zero gives "0 rows".
    return std::to_string(n) + " " + noun + (n == 1 ? "" : "s");
}

// The row must be a valid index into weekNumbers. It counts from zero: row 2 holding week 7 gives
// "BNF_Data CS row 2 (week 7)" when the table is "BNF_Data CS".
std::string RowName(const std::string& table, std::size_t row, const std::vector<int>& weekNumbers) {
    return table + " row " + std::to_string(row) + " (week " + std::to_string(weekNumbers[row]) + ")";
}

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Row i of a field belongs to row i of its key list, so unequal lengths mean that some row has no
// partner. The mismatch is reported once here; the callers then leave the unpaired rows out.
void CheckRowCount(std::vector<std::string>& errors, const std::string& table, const std::string& field,
                   std::size_t rows, const std::string& keyField, std::size_t keyRows) {
    if (rows != keyRows)
        errors.push_back(table + ": " + field + " has " + Count(rows, "row") + " but " + keyField + " has " +
                         Count(keyRows, "row"));
}

// Reports every string that occurs more than once, once each, in order of its
// second occurrence.
void CheckDistinct(std::vector<std::string>& errors, const std::string& row, const std::string& what,
                   const std::string& where, const std::vector<std::string>& list) {
    // insert(...).second is true only when the text is new to the set. For a, b, a, a the second a
    // fails to enter seen but enters reported, which gives one message; the third fails both and
    // stays silent.
    std::set<std::string> seen;
    std::set<std::string> reported;
    for (const std::string& text : list) {
        if (!seen.insert(text).second && reported.insert(text).second)
            errors.push_back(row + ": " + what + " " + Quoted(text) + " appears more than once in " + where);
    }
}

// Used for the lists that key the content rows, where a repeated week would leave two rows
// claiming it. The levels' own WeekNumbers list is not passed here, so a week may occur there more
// than once, for instance with a closed and an open sort.
void CheckUniqueWeeks(std::vector<std::string>& errors, const std::string& field,
                      const std::vector<int>& weekNumbers) {
    std::set<int> seen;
    std::set<int> reported;
    for (int week : weekNumbers) {
        if (!seen.insert(week).second && reported.insert(week).second)
            errors.push_back("BNF_Data: week " + std::to_string(week) + " appears more than once in " +
                             field);
    }
}

void CheckWordTiles(std::vector<std::string>& errors, const std::string& row, const std::string& word,
                    const std::vector<std::string>& wordTiles, const std::vector<std::string>& tileSet) {
    const std::string prefix = row + ": word " + Quoted(word) + ": ";
    // Returning here keeps a word without tiles from being reported a second time as misspelled.
    if (wordTiles.empty()) {
        errors.push_back(prefix + "has no tiles");
        return;
    }
    // spelled is the plain concatenation that is compared with the word; joined exists only for
    // the message. Tiles sh, o, p give spelled shop and joined "sh"+"o"+"p".
    std::string spelled;
    std::string joined;
    for (const std::string& tile : wordTiles) {
        spelled += tile;
        if (!joined.empty())
            joined += '+';
        joined += Quoted(tile);
    }
    // The order of the tiles counts: o, sh, p would spell oshp and be reported for shop.
    if (spelled != word)
        errors.push_back(prefix + "tiles " + joined + " spell " + Quoted(spelled) + ", not " + Quoted(word));

    // Both checks below share reported, so one tile gives at most one message per word. A tile
    // that is missing from the set and also used twice is reported only as missing, because its
    // first use already entered it.
    std::set<std::string> used;
    std::set<std::string> reported;
    for (const std::string& tile : wordTiles) {
        if (!Contains(tileSet, tile) && reported.insert(tile).second)
            errors.push_back(prefix + "tile " + Quoted(tile) + " is not in the tile set");
        if (!used.insert(tile).second && reported.insert(tile).second)
            errors.push_back(prefix + "uses tile " + Quoted(tile) + " more than once");
    }
}

} // namespace

// The values fill the struct by position, so they must follow the member order in the header.
// Swapping the week numbers and the types would still compile, as both are lists of int.
LXC_Tables CompiledLXC_Tables() {
    return {LXC_Data::WeekNumbers, LXC_Data::LevelTypes, LXC_Data::Tiles, LXC_Data::LXC_Words};
}

// Filled by position too, with four int lists that the compiler cannot tell apart.
BNF_Tables CompiledBNF_Tables() {
    return {BNF_Data::WeekNumbers,        BNF_Data::LevelTypes,    BNF_Data::CS_WeekNumbers,
            BNF_Data::CS_ContainerLabels, BNF_Data::CS_LevelWords, BNF_Data::OS_WeekNumbers,
            BNF_Data::OS_LevelWords};
}

std::vector<std::string> ValidateLXC_Tables(const LXC_Tables& tables) {
    std::vector<std::string> errors;
    const std::string table = "LXC_Data";
    const std::size_t rows = tables.weekNumbers.size();
    CheckRowCount(errors, table, "LevelTypes", tables.levelTypes.size(), "WeekNumbers", rows);
    CheckRowCount(errors, table, "Tiles", tables.tiles.size(), "WeekNumbers", rows);
    CheckRowCount(errors, table, "LXC_Words", tables.words.size(), "WeekNumbers", rows);
    // The shortest of the four lists sets the limit, so index i below is valid in each of them.
    const std::size_t checkedRows =
        std::min({rows, tables.levelTypes.size(), tables.tiles.size(), tables.words.size()});

    for (std::size_t i = 0; i < checkedRows; ++i) {
        const std::string row = RowName(table, i, tables.weekNumbers);
        const int type = tables.levelTypes[i];
        const std::vector<std::string>& tileSet = tables.tiles[i];
        const auto& words = tables.words[i];

        // The type picks the word-building screen, which exists for 12, 16 and 20 words.
        if (!ContentRules::IsWordBuildingType(type))
            errors.push_back(row + ": type " + std::to_string(type) + " is not 12, 16 or 20");
        // The test for a positive type comes before the cast, since a negative int would become a
        // huge unsigned count. This runs for unsupported types as well: type 13 with 12 words
        // gives two messages.
        if (type > 0 && static_cast<std::size_t>(type) > words.size())
            errors.push_back(row + ": asks " + Count(static_cast<std::size_t>(type), "word") +
                             " but its table has " + Count(words.size(), "word"));
        if (tileSet.size() > ContentRules::MostTrayTiles)
            errors.push_back(row + ": " + Count(tileSet.size(), "tile") + " are more than the tray holds (" +
                             std::to_string(ContentRules::MostTrayTiles) + ")");
        // An empty tile adds nothing to a spelling, so the spelling check in CheckWordTiles could
        // not notice it.
        if (Contains(tileSet, ""))
            errors.push_back(row + ": the tile set holds an empty tile");
        CheckDistinct(errors, row, "tile", "the tile set", tileSet);
        for (const auto& [word, wordTiles] : words)
            CheckWordTiles(errors, row, word, wordTiles, tileSet);
    }
    return errors;
}

// The levels are checked first, each against the key list of its kind, and then the closed-sort
// and open-sort rows on their own, whether or not a level uses them.
std::vector<std::string> ValidateBNF_Tables(const BNF_Tables& tables) {
    std::vector<std::string> errors;
    const std::string table = "BNF_Data";
    CheckRowCount(errors, table, "LevelTypes", tables.levelTypes.size(), "WeekNumbers",
                  tables.weekNumbers.size());
    CheckRowCount(errors, table, "CS_ContainerLabels", tables.csContainerLabels.size(), "CS_WeekNumbers",
                  tables.csWeekNumbers.size());
    CheckRowCount(errors, table, "CS_LevelWords", tables.csLevelWords.size(), "CS_WeekNumbers",
                  tables.csWeekNumbers.size());
    CheckRowCount(errors, table, "OS_LevelWords", tables.osLevelWords.size(), "OS_WeekNumbers",
                  tables.osWeekNumbers.size());
    CheckUniqueWeeks(errors, "CS_WeekNumbers", tables.csWeekNumbers);
    CheckUniqueWeeks(errors, "OS_WeekNumbers", tables.osWeekNumbers);

    const std::size_t levels = std::min(tables.weekNumbers.size(), tables.levelTypes.size());
    for (std::size_t i = 0; i < levels; ++i) {
        const std::string row = RowName(table, i, tables.weekNumbers);
        const int week = tables.weekNumbers[i];
        const std::string weekText = std::to_string(week);
        const int type = tables.levelTypes[i];
        // A type 4 or 3 whose week is found fails the first two tests and also the last one, so it
        // passes without a message.
        if (type == 4 && !Contains(tables.csWeekNumbers, week))
            errors.push_back(row + ": closed sort, but week " + weekText + " is not in CS_WeekNumbers");
        else if (type == 3 && !Contains(tables.osWeekNumbers, week))
            errors.push_back(row + ": open sort, but week " + weekText + " is not in OS_WeekNumbers");
        else if (type != 3 && type != 4)
            errors.push_back(row + ": type " + std::to_string(type) + " is not 3 or 4");
    }

    // These rows are indexed separately from the levels above: i is a position in CS_WeekNumbers,
    // not in WeekNumbers.
    const std::size_t csRows =
        std::min({tables.csWeekNumbers.size(), tables.csContainerLabels.size(), tables.csLevelWords.size()});
    for (std::size_t i = 0; i < csRows; ++i) {
        const std::string row = RowName(table + " CS", i, tables.csWeekNumbers);
        const std::vector<std::string>& labels = tables.csContainerLabels[i];
        // The closed-sort screen has five jars.
        if (labels.size() < ContentRules::FewestJars || labels.size() > ContentRules::MostJars)
            errors.push_back(row + ": has " + Count(labels.size(), "jar label") + ", not 2 to 5");
        CheckDistinct(errors, row, "jar label", "the row's labels", labels);
        if (tables.csLevelWords[i].empty())
            errors.push_back(row + ": has no words");
        for (const auto& [word, label] : tables.csLevelWords[i]) {
            // Labels are compared as exact text, so a word filed under "O_e" does not match the
            // label "o_e".
            if (!Contains(labels, label))
                errors.push_back(row + ": word " + Quoted(word) + ": jar label " + Quoted(label) +
                                 " is not one of the row's labels");
        }
    }

    const std::size_t osRows = std::min(tables.osWeekNumbers.size(), tables.osLevelWords.size());
    for (std::size_t i = 0; i < osRows; ++i) {
        const std::string row = RowName(table + " OS", i, tables.osWeekNumbers);
        const std::vector<std::string>& words = tables.osLevelWords[i];
        // The cork board and its home cells hold sixteen words.
        if (words.size() != ContentRules::OpenSortWords)
            errors.push_back(row + ": has " + Count(words.size(), "word") + ", not 16");
        // Pinned words are recorded by word, so a repeated word would share one record.
        CheckDistinct(errors, row, "word", "the row", words);
    }
    return errors;
}

// Both validators run in full, so faults in the word-building tables do not hide those in the
// sorting tables.
std::vector<std::string> ValidateContentTables() {
    std::vector<std::string> errors = ValidateLXC_Tables(CompiledLXC_Tables());
    std::vector<std::string> sortingErrors = ValidateBNF_Tables(CompiledBNF_Tables());
    errors.insert(errors.end(), sortingErrors.begin(), sortingErrors.end());
    return errors;
}
