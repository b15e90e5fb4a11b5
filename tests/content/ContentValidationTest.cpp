/*
 * Checks that the program's own content tables pass validation and that the validators describe a
 * broken table in exact words. Two builders return small valid tables, one for word building and
 * one for sorting. A case changes a fresh copy through its breakTables function, runs the
 * validator on it and compares the full list of messages, so a missing, extra or reordered message
 * fails. The validators take the tables as an argument, which lets broken content be tried without
 * touching the real tables.
 */
#include "Scripts/ContentValidation.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using Strings = std::vector<std::string>;

// One word-building row of week 9 asking all 12 words of its table: "bird",
// "fur" and ten words of one tile each ("w0" to "w9").
LXC_Tables SmallLXC_Tables() {
    // One entry in each of four parallel lists: week 9, type 12, its tile set and its word table.
    // Type 12 asks 12 words, so these two and the ten from the loop just reach the minimum.
    LXC_Tables tables{
        {9}, {12}, {{"b", "ir", "d", "f", "ur"}}, {{{"bird", {"b", "ir", "d"}}, {"fur", {"f", "ur"}}}}};
    for (int i = 0; i < 10; ++i) {
        const std::string word = "w" + std::to_string(i);
        // The word has to enter both lists: a word whose tile is not in the row's set is reported.
        tables.tiles[0].push_back(word);
        tables.words[0][word] = {word};
    }
    return tables;
}

// Two sorting levels: a closed sort (week 3) and an open sort (week 7).
BNF_Tables SmallBNF_Tables() {
    // An open sort needs exactly 16 words, all different: "word0" to "word15".
    Strings sixteen;
    for (int i = 0; i < 16; ++i)
        sixteen.push_back("word" + std::to_string(i));
    // Type 4 is a closed sort and type 3 an open sort. Row 0 (week 3) is therefore looked up in
    // the closed-sort week numbers and row 1 (week 7) in the open-sort ones; each of those lists
    // runs parallel to its own words.
    return {{3, 7}, {4, 3}, {3}, {{"oa", "ow"}}, {{{"boat", "oa"}, {"slow", "ow"}}}, {7}, {sixteen}};
}

// breakTables edits a valid copy in place; errors is the complete list expected back, in the order
// reported.
struct LXC_Case {
    std::string name;
    std::function<void(LXC_Tables&)> breakTables;
    Strings errors;
};

struct BNF_Case {
    std::string name;
    std::function<void(BNF_Tables&)> breakTables;
    Strings errors;
};

} // namespace

TEST(ContentValidation, TheCompiledTablesAreClean) {
    // An empty list means nothing to report. On a failure the output shows the messages
    // themselves, which name the row and word to look at.
    EXPECT_EQ(ValidateContentTables(), Strings{});
}

// Secures the starting point of the broken cases: a message these tables gave by themselves would
// turn up in every case's list.
TEST(ContentValidation, SmallValidTablesAreClean) {
    EXPECT_EQ(ValidateLXC_Tables(SmallLXC_Tables()), Strings{});
    EXPECT_EQ(ValidateBNF_Tables(SmallBNF_Tables()), Strings{});
}

TEST(ContentValidation, BrokenWordBuildingTablesAreNamedByRowAndWord) {
    const std::string row = "LXC_Data row 0 (week 9): ";
    // The lists also fix what is not reported. Erasing "w9" leaves its tile unused without a
    // message, an unknown type gives no message about the number of words, and a word without
    // tiles gives none about spelling.
    const std::vector<LXC_Case> cases = {
        {"more words asked than the table has",
         [](LXC_Tables& t) { t.words[0].erase("w9"); },
         {row + "asks 12 words but its table has 11 words"}},
        {"a type with no screen",
         [](LXC_Tables& t) { t.levelTypes = {2}; },
         {row + "type 2 is not 12, 16 or 20"}},
        {"a repeated tile",
         [](LXC_Tables& t) { t.tiles[0].push_back("ir"); },
         {row + "tile \"ir\" appears more than once in the tile set"}},
        {"tiles that do not spell the word",
         [](LXC_Tables& t) {
             t.words[0]["bird"] = {"b", "ir"};
         },
         {row + "word \"bird\": tiles \"b\"+\"ir\" spell \"bir\", not \"bird\""}},
        {"tiles missing from the set",
         [](LXC_Tables& t) {
             // f+u+r still spells "fur", so the spelling check is quiet and each tile absent from
             // the set gets its own message.
             t.words[0]["fur"] = {"f", "u", "r"};
         },
         {row + "word \"fur\": tile \"u\" is not in the tile set",
          row + "word \"fur\": tile \"r\" is not in the tile set"}},
        {"a word using one tile twice",
         [](LXC_Tables& t) {
             // Breaks two rules at once; the spelling message comes before the one about the
             // repeated tile.
             t.words[0]["w0"] = {"w0", "w0"};
         },
         {row + "word \"w0\": tiles \"w0\"+\"w0\" spell \"w0w0\", not \"w0\"",
          row + "word \"w0\": uses tile \"w0\" more than once"}},
        {"a word with no tiles",
         [](LXC_Tables& t) { t.words[0]["fur"] = {}; },
         {row + "word \"fur\": has no tiles"}},
        {"an empty tile",
         [](LXC_Tables& t) { t.tiles[0].push_back(""); },
         {row + "the tile set holds an empty tile"}},
        {"parallel arrays of different lengths",
         [](LXC_Tables& t) { t.weekNumbers.push_back(10); },
         {"LXC_Data: LevelTypes has 1 row but WeekNumbers has 2 rows",
          "LXC_Data: Tiles has 1 row but WeekNumbers has 2 rows",
          "LXC_Data: LXC_Words has 1 row but WeekNumbers has 2 rows"}},
    };
    for (const LXC_Case& c : cases) {
        // Built anew for each case, since breakTables changes it and the damage must not reach the
        // next case.
        LXC_Tables tables = SmallLXC_Tables();
        c.breakTables(tables);
        EXPECT_EQ(ValidateLXC_Tables(tables), c.errors) << c.name;
    }
}

TEST(ContentValidation, AWordUsingATileTwiceIsRefusedEvenWhenItSpellsTheWord) {
    LXC_Tables tables = SmallLXC_Tables();
    // With "o" in the set once and b+o+o spelling "boo", only the repeated use is left to report.
    // The word is the table's thirteenth: holding more than the 12 asked is allowed.
    tables.tiles[0].push_back("o");
    tables.words[0]["boo"] = {"b", "o", "o"};
    EXPECT_EQ(ValidateLXC_Tables(tables),
              Strings{"LXC_Data row 0 (week 9): word \"boo\": uses tile \"o\" more than once"});
}

TEST(ContentValidation, BrokenSortingTablesAreNamedByRowAndWord) {
    // A replaced week number keeps the lists equally long, so only the failed look-up is reported,
    // not the row left without a level.
    const std::vector<BNF_Case> cases = {
        {"a closed sort without its row",
         [](BNF_Tables& t) { t.csWeekNumbers = {4}; },
         {"BNF_Data row 0 (week 3): closed sort, but week 3 is not in CS_WeekNumbers"}},
        {"an open sort without its row",
         [](BNF_Tables& t) { t.osWeekNumbers = {8}; },
         {"BNF_Data row 1 (week 7): open sort, but week 7 is not in OS_WeekNumbers"}},
        {"an unknown type",
         [](BNF_Tables& t) { t.levelTypes[1] = 5; },
         {"BNF_Data row 1 (week 7): type 5 is not 3 or 4"}},
        {"a word mapped to no jar",
         [](BNF_Tables& t) { t.csLevelWords[0]["boat"] = "o_e"; },
         {"BNF_Data CS row 0 (week 3): word \"boat\": jar label \"o_e\" is not one of the row's labels"}},
        {"a single jar",
         [](BNF_Tables& t) {
             t.csContainerLabels[0] = {"oa"};
             // "slow" belongs to the jar "ow", which is now gone; left in, it would add a second
             // message.
             t.csLevelWords[0].erase("slow");
         },
         {"BNF_Data CS row 0 (week 3): has 1 jar label, not 2 to 5"}},
        {"a repeated jar label",
         [](BNF_Tables& t) { t.csContainerLabels[0].push_back("oa"); },
         {"BNF_Data CS row 0 (week 3): jar label \"oa\" appears more than once in the row's labels"}},
        {"a closed sort with no words",
         [](BNF_Tables& t) { t.csLevelWords[0].clear(); },
         {"BNF_Data CS row 0 (week 3): has no words"}},
        {"an open sort with fifteen words",
         [](BNF_Tables& t) { t.osLevelWords[0].pop_back(); },
         {"BNF_Data OS row 0 (week 7): has 15 words, not 16"}},
        {"an open sort with a repeated word",
         [](BNF_Tables& t) { t.osLevelWords[0][15] = "word0"; },
         {"BNF_Data OS row 0 (week 7): word \"word0\" appears more than once in the row"}},
        {"a week with two closed-sort rows",
         [](BNF_Tables& t) {
             t.csWeekNumbers.push_back(3);
             // The added row is valid in itself (two labels, one word in a known jar), so the
             // repeated week is the only message.
             t.csContainerLabels.push_back({"a", "b"});
             t.csLevelWords.push_back({{"ab", "a"}});
         },
         {"BNF_Data: week 3 appears more than once in CS_WeekNumbers"}},
        {"parallel arrays of different lengths",
         [](BNF_Tables& t) {
             // Leaves 1 type for 2 weeks, 0 closed-sort word lists for 1 week and 2 open-sort
             // lists for 1 week. The added empty list gets no message of its own about having no
             // words.
             t.levelTypes.pop_back();
             t.csLevelWords.clear();
             t.osLevelWords.push_back({});
         },
         {"BNF_Data: LevelTypes has 1 row but WeekNumbers has 2 rows",
          "BNF_Data: CS_LevelWords has 0 rows but CS_WeekNumbers has 1 row",
          "BNF_Data: OS_LevelWords has 2 rows but OS_WeekNumbers has 1 row"}},
    };
    for (const BNF_Case& c : cases) {
        BNF_Tables tables = SmallBNF_Tables();
        c.breakTables(tables);
        EXPECT_EQ(ValidateBNF_Tables(tables), c.errors) << c.name;
    }
}
