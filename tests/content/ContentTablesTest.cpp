/*
 * Pins the content tables for word building and sorting to fixed figures, so that an accidental
 * edit of a word, tile or week fails here. The tables of one family run in parallel: the same
 * index means the same week in each, so a row added to one must be added to the others. For
 * sorting, one week list covers all levels, while the CS_ and OS_ tables have week lists and row
 * numbers of their own. Order is checked too, mostly through first and last entries.
 */
#include "Scripts/BNF_Data.h"
#include "Scripts/LXC_Data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using Strings = std::vector<std::string>;

// The expected figures for one row; its place in the list below is also its index in the four
// LXC_Data tables.
struct LXC_Row {
    int week;
    int type;
    std::size_t tiles;
    std::size_t words;
    std::string firstWord;
    std::string lastWord;
};

// Week, words per play, tile count, word count and the table's first and last word of every row.
const std::vector<LXC_Row> lxcRows = {
    {6, 12, 12, 13, "bird", "fur"},           {8, 16, 15, 22, "boil", "coil"},
    {11, 16, 13, 24, "low", "plain"},         {14, 20, 14, 24, "stronger", "smallest"},
    {18, 20, 13, 23, "careful", "uselessly"}, {21, 12, 17, 15, "moment", "present"},
    {22, 16, 15, 16, "retile", "retest"},     {25, 12, 17, 16, "prepare", "confine"},
};

// Gathers the tiles used by the words of a row, then returns the row's remaining tiles in table
// order, which lets the caller compare with a plain list.
Strings UnusedTiles(std::size_t row) {
    std::set<std::string> used;
    for (const auto& [word, tiles] : LXC_Data::LXC_Words[row])
        used.insert(tiles.begin(), tiles.end());
    Strings unused;
    for (const std::string& tile : LXC_Data::Tiles[row])
        if (!used.count(tile))
            unused.push_back(tile);
    return unused;
}

// A week that is not in the list gives the list's size and no error, so the result is a usable
// index only for a week known to be there.
std::size_t RowOf(const std::vector<int>& weeks, int week) {
    return static_cast<std::size_t>(std::find(weeks.begin(), weeks.end(), week) - weeks.begin());
}

} // namespace

TEST(LXC_Data, EveryRowHasItsWeekTypeTileCountAndWordTable) {
    // The sizes are asserted first because the loop uses one index for all four tables.
    ASSERT_EQ(LXC_Data::WeekNumbers.size(), lxcRows.size());
    ASSERT_EQ(LXC_Data::LevelTypes.size(), lxcRows.size());
    ASSERT_EQ(LXC_Data::Tiles.size(), lxcRows.size());
    ASSERT_EQ(LXC_Data::LXC_Words.size(), lxcRows.size());
    for (std::size_t i = 0; i < lxcRows.size(); ++i) {
        SCOPED_TRACE("row " + std::to_string(i));
        const LXC_Row& row = lxcRows[i];
        EXPECT_EQ(LXC_Data::WeekNumbers[i], row.week);
        EXPECT_EQ(LXC_Data::LevelTypes[i], row.type);
        EXPECT_EQ(LXC_Data::Tiles[i].size(), row.tiles);
        const auto& words = LXC_Data::LXC_Words[i];
        // Stops the test on a wrong count, so the first and last word are not read from an empty
        // table.
        ASSERT_EQ(words.size(), row.words);
        // Entries keep the order in which they were written: the fourth row runs from "stronger"
        // to "smallest", which is not alphabetical.
        EXPECT_EQ(words.begin()->first, row.firstWord);
        EXPECT_EQ((words.end() - 1)->first, row.lastWord);
    }
}

TEST(LXC_Data, TileSetsKeepTheirTableOrder) {
    // Compared unsorted, so a tile that only moved is caught as well.
    EXPECT_EQ(LXC_Data::Tiles[0], (Strings{"er", "ch", "d", "s", "h", "n", "ir", "ur", "t", "b", "p", "f"}));
    EXPECT_EQ(LXC_Data::Tiles[6], (Strings{"re", "rep", "tail", "de", "tain", "co", "pair", "tent", "in",
                                           "con", "scribe", "tile", "fer", "fine", "test"}));
}

TEST(LXC_Data, OnlyTheNamedTilesAreUnused) {
    // One list per row; only rows 2, 4 and 6 have spare tiles.
    const std::vector<Strings> expected = {{}, {}, {"oa"}, {}, {"d"}, {}, {"co", "pair"}, {}};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(UnusedTiles(i), expected[i]) << "row " << i;
}

TEST(LXC_Data, WordsAreBuiltFromTheirListedTiles) {
    struct Case {
        std::size_t row;
        std::string word;
        Strings tiles;
    };
    const std::vector<Case> cases = {
        {0, "bird", {"b", "ir", "d"}},
        {0, "first", {"f", "ir", "s", "t"}},
        {1, "clouds", {"c", "l", "ou", "d", "s"}},
        {5, "reread", {"re", "read"}},
        {7, "motionless", {"mo", "tion", "less"}},
        {4, "carelessly", {"care", "less", "ly"}},
    };
    for (const Case& c : cases) {
        const Strings* tiles = LXC_Data::LXC_Words[c.row].find(c.word);
        // A missing word is reported as a null pointer, so the test has to stop here before
        // reading through it.
        ASSERT_NE(tiles, nullptr) << c.word;
        EXPECT_EQ(*tiles, c.tiles) << c.word;
    }
}

TEST(LXC_Data, WordsSharedBetweenRowsAreSeparateEntries) {
    EXPECT_TRUE(LXC_Data::LXC_Words[5].contains("detail"));
    EXPECT_TRUE(LXC_Data::LXC_Words[6].contains("detail"));
    EXPECT_TRUE(LXC_Data::LXC_Words[4].contains("slowest"));
    EXPECT_TRUE(LXC_Data::LXC_Words[3].contains("slowest"));
    // Different addresses show that each row has its own tile list, so changing "detail" in one
    // row leaves the other alone.
    EXPECT_NE(&LXC_Data::LXC_Words[5].at("detail"), &LXC_Data::LXC_Words[6].at("detail"));
}

TEST(BNF_Data, LevelsAreTheTwentyFiveWeeksWithTheirTypes) {
    const std::vector<int> weeks = {3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15,
                                    16, 17, 18, 19, 20, 23, 24, 25, 26, 27, 28, 29};
    EXPECT_EQ(BNF_Data::WeekNumbers, weeks);
    ASSERT_EQ(BNF_Data::LevelTypes.size(), weeks.size());
    for (std::size_t i = 0; i < weeks.size(); ++i) {
        // Weeks 3 to 6 and week 23 are closed sorts with type 4; any other week in the list, such
        // as 20, has type 3.
        const bool closed = weeks[i] <= 6 || weeks[i] == 23;
        EXPECT_EQ(BNF_Data::LevelTypes[i], closed ? 4 : 3) << "week " << weeks[i];
    }
    // These weeks have no sorting level, so the search runs to the end and returns 25, the size of
    // the list.
    for (int week : {1, 2, 21, 22})
        EXPECT_EQ(RowOf(BNF_Data::WeekNumbers, week), weeks.size()) << "week " << week;
}

TEST(BNF_Data, ClosedSortsHaveTheirJarsAndWordCounts) {
    EXPECT_EQ(BNF_Data::CS_WeekNumbers, (std::vector<int>{3, 4, 5, 6, 23}));
    // Follows the order of CS_WeekNumbers: the third entry is week 5, whose five jars are the five
    // labels listed below.
    const std::vector<std::size_t> jars = {3, 3, 5, 3, 2};
    const std::vector<std::size_t> words = {18, 18, 18, 18, 12};
    ASSERT_EQ(BNF_Data::CS_ContainerLabels.size(), 5u);
    ASSERT_EQ(BNF_Data::CS_LevelWords.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(BNF_Data::CS_ContainerLabels[i].size(), jars[i]) << "row " << i;
        EXPECT_EQ(BNF_Data::CS_LevelWords[i].size(), words[i]) << "row " << i;
    }
    EXPECT_EQ(BNF_Data::CS_ContainerLabels[2], (Strings{"e", "ee", "ea", "e_e", "y"}));
    EXPECT_EQ(BNF_Data::CS_ContainerLabels[4], (Strings{"1", "2"}));
}

TEST(BNF_Data, WeekTwentyThreeHasEightWordsForOneAndFourForTwo) {
    int ones = 0;
    int twos = 0;
    for (const auto& [word, label] : BNF_Data::CS_LevelWords[4]) {
        // Labels are text, and each comparison adds 0 or 1. The totals 8 and 4 make up all 12
        // words of the row, so no other label can occur in it.
        ones += label == "1";
        twos += label == "2";
    }
    EXPECT_EQ(ones, 8);
    EXPECT_EQ(twos, 4);
    EXPECT_EQ(BNF_Data::CS_LevelWords[4].Keys().front(), "until");
    EXPECT_EQ(BNF_Data::CS_LevelWords[4].Keys().back(), "model");
}

TEST(BNF_Data, OpenSortsHaveSixteenWordsInTileOrder) {
    // These twenty weeks and the five closed ones make up the 25 sorting levels.
    EXPECT_EQ(BNF_Data::OS_WeekNumbers, (std::vector<int>{7,  8,  9,  10, 11, 12, 13, 14, 15, 16,
                                                          17, 18, 19, 20, 24, 25, 26, 27, 28, 29}));
    ASSERT_EQ(BNF_Data::OS_LevelWords.size(), 20u);
    for (const Strings& words : BNF_Data::OS_LevelWords)
        EXPECT_EQ(words.size(), 16u);
    EXPECT_EQ(BNF_Data::OS_LevelWords[0].front(), "too");
    EXPECT_EQ(BNF_Data::OS_LevelWords[0].back(), "flowerpot");
    // Row 19 is the last open sort, week 29.
    EXPECT_EQ(BNF_Data::OS_LevelWords[19].back(), "enjoyable");
}

TEST(BNF_Data, RereadOccursInWeeksTwentyTwentyThreeAndTwentyFive) {
    // Must search the OS_ week list: week 20 is row 13 there but index 17 in the list of all
    // weeks, which would pick another week's words.
    const Strings& week20 = BNF_Data::OS_LevelWords[RowOf(BNF_Data::OS_WeekNumbers, 20)];
    const Strings& week25 = BNF_Data::OS_LevelWords[RowOf(BNF_Data::OS_WeekNumbers, 25)];
    EXPECT_NE(std::find(week20.begin(), week20.end(), "reread"), week20.end());
    EXPECT_NE(std::find(week25.begin(), week25.end(), "reread"), week25.end());
    // Row 4 is week 23, a closed sort, where the word also has a label to be sorted under.
    EXPECT_EQ(BNF_Data::CS_LevelWords[4].at("reread"), "1");
}
