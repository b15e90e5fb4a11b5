/*
 * Checks the static catalogues that SetLevels builds from the content tables: word-building levels
 * with randomly drawn words and tiles, and sorting levels that point at their table rows. The
 * catalogues outlive a single test, so each one starts from a reset and a fixed seed. Later tests
 * change play state such as progress, current word and sorted words, and check that another
 * SetLevels or a screen change keeps it. The last test goes through the engine, where loading a
 * screen with the model component builds the catalogues.
 */
#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Data.h"
#include "Scripts/LXC_Data.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

using Strings = std::vector<std::string>;

// Works on its own copy, so the caller's order stays. Repeats are kept, so comparing two sorted
// lists also compares how often each entry occurs.
Strings Sorted(Strings list) {
    std::sort(list.begin(), list.end());
    return list;
}

class ApplicationModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationModel::ResetForTests();
        ws::Random::Seed(1);
    }
    // Resets here as well as in SetUp, so other tests in the same program do not inherit the
    // catalogues.
    void TearDown() override { ApplicationModel::ResetForTests(); }

    // Reads the optional without a check, so call it only after SetLevels. The reference refers to
    // the catalogue itself, and changes made through it are real.
    static std::vector<LXC_Level>& LXC() { return *ApplicationModel::LXC_Levels; }
    static std::vector<BNF_Level>& BNF() { return *ApplicationModel::BNF_Levels; }
};

} // namespace

TEST_F(ApplicationModelTest, StartsWithNoCataloguesNoCurrentLevelsAndNoFlags) {
    EXPECT_FALSE(ApplicationModel::LXC_Levels.has_value());
    EXPECT_FALSE(ApplicationModel::BNF_Levels.has_value());
    EXPECT_EQ(ApplicationModel::LXC_CurrentLevel, nullptr);
    EXPECT_EQ(ApplicationModel::BNF_CurrentLevel, nullptr);
    EXPECT_FALSE(ApplicationModel::LXC_InstructionsPlayed || ApplicationModel::BNF_OS_InstructionsPlayed ||
                 ApplicationModel::BNF_CS_SpellingPlayed || ApplicationModel::BNF_CS_ConsonantsPlayed);
}

TEST_F(ApplicationModelTest, EveryWordBuildingLevelAsksTypeDistinctWordsOfItsTable) {
    for (std::uint64_t seed : {1u, 2u, 3u, 77u}) {
        // SetLevels keeps catalogues that already exist, so without this reset the new seed would
        // draw nothing.
        ApplicationModel::ResetForTests();
        ws::Random::Seed(seed);
        ApplicationModel::SetLevels();
        ASSERT_EQ(LXC().size(), 8u);
        for (std::size_t i = 0; i < LXC().size(); ++i) {
            const LXC_Level& level = LXC()[i];
            SCOPED_TRACE("seed " + std::to_string(seed) + ", week " + std::to_string(level.weekNumber));
            EXPECT_EQ(level.weekNumber, LXC_Data::WeekNumbers[i]);
            EXPECT_EQ(level.type, LXC_Data::LevelTypes[i]);
            EXPECT_EQ(level.progress, 0);
            EXPECT_FALSE(level.soundBaseUrl.has_value());
            // Compares addresses: the level refers to the row in the content table and holds no
            // copy of it.
            EXPECT_EQ(level.allWords, &LXC_Data::LXC_Words[i]);
            // The type doubles as the number of words to ask: the first row has type 12, so 12 of
            // its 13 words are drawn.
            ASSERT_EQ(level.words.size(), static_cast<std::size_t>(level.type));
            // A set drops repeats, so equal sizes mean that no word was drawn twice.
            EXPECT_EQ(std::set<std::string>(level.words.begin(), level.words.end()).size(),
                      level.words.size());
            for (const std::string& word : level.words)
                EXPECT_TRUE(level.allWords->contains(word)) << word;
            EXPECT_EQ(level.currentWord, level.words.front());
            EXPECT_EQ(level.CurrentWordIndex(), 0);
        }
    }
}

TEST_F(ApplicationModelTest, WeekTwentyTwoAsksAllSixteenWordsInARandomOrder) {
    ApplicationModel::SetLevels();
    const LXC_Level& week22 = LXC()[6];
    ASSERT_EQ(week22.weekNumber, 22);
    // This row asks for as many words as it has, 16 of 16, so only the order is left to chance and
    // the sorted lists must match for any seed.
    EXPECT_EQ(Sorted(week22.words), Sorted(LXC_Data::LXC_Words[6].Keys()));

    // Different seeds give different orders of the same words.
    std::set<Strings> orders;
    for (std::uint64_t seed = 1; seed <= 5; ++seed) {
        ApplicationModel::ResetForTests();
        ws::Random::Seed(seed);
        ApplicationModel::SetLevels();
        orders.insert(LXC()[6].words);
    }
    // Two different orders among five seeds are enough, so two seeds that happen to agree do not
    // fail the test.
    EXPECT_GT(orders.size(), 1u);
}

TEST_F(ApplicationModelTest, TileStringsHoldEveryTileOfTheSetOnceAndLeaveTheTableAlone) {
    // A copy taken before the build, to show that shuffling works on the level's own list and not
    // on the shared table.
    const std::vector<Strings> tablesBefore = LXC_Data::Tiles;
    ApplicationModel::SetLevels();
    bool anyShuffled = false;
    for (std::size_t i = 0; i < LXC().size(); ++i) {
        EXPECT_EQ(Sorted(LXC()[i].tileStrings), Sorted(LXC_Data::Tiles[i])) << "row " << i;
        // A shuffle may return the table order by chance, so one changed row is enough.
        anyShuffled = anyShuffled || LXC()[i].tileStrings != LXC_Data::Tiles[i];
    }
    EXPECT_TRUE(anyShuffled);
    EXPECT_EQ(LXC_Data::Tiles, tablesBefore);
    // Tiles no word uses are offered too.
    const Strings& week11 = LXC()[2].tileStrings;
    EXPECT_NE(std::find(week11.begin(), week11.end(), "oa"), week11.end());
}

TEST_F(ApplicationModelTest, CurrentWordGivesItsTilesAndItsPosition) {
    ApplicationModel::SetLevels();
    LXC_Level& week6 = LXC()[0];
    // Replaces the random draw with a known list. "bird" comes first in the row's table but second
    // here, so the index 1 below shows that the position is taken from this list.
    week6.words = {"fur", "bird", "dirt"};
    week6.currentWord = "bird";
    EXPECT_EQ(week6.GetTilesForCurrentWord(), (Strings{"b", "ir", "d"}));
    EXPECT_EQ(week6.CurrentWordIndex(), 1);
    week6.currentWord = "stir";
    // A word outside the level's list has no position and gives -1, so check the result before
    // using it as an index.
    EXPECT_EQ(week6.CurrentWordIndex(), -1);
    week6.currentWord = "unknown";
    // A word the table does not hold gives an empty tile list instead of an error.
    EXPECT_TRUE(week6.GetTilesForCurrentWord().empty());
}

TEST_F(ApplicationModelTest, RestartDrawsAgainFromTheSameContent) {
    ApplicationModel::SetLevels();
    LXC_Level& week14 = LXC()[3];
    // Has to be a copy, since the redraw changes the level's own list.
    const Strings firstWords = week14.words;
    week14.SetRandomTiles();
    week14.SetRandomWords();
    // The full set once, not twice: a redraw replaces the earlier tiles instead of adding to them.
    EXPECT_EQ(Sorted(week14.tileStrings), Sorted(LXC_Data::Tiles[3]));
    EXPECT_EQ(week14.words.size(), 20u);
    EXPECT_EQ(week14.currentWord, week14.words.front());
    // Twenty of 24 words in random order hardly ever repeat, and the fixed seed from SetUp gives
    // the same result on every run.
    EXPECT_NE(week14.words, firstWords);
}

TEST_F(ApplicationModelTest, TheSameSeedBuildsTheSameCatalogue) {
    ApplicationModel::SetLevels();
    std::vector<Strings> words;
    std::vector<Strings> tiles;
    for (const LXC_Level& level : LXC()) {
        words.push_back(level.words);
        tiles.push_back(level.tileStrings);
    }
    ApplicationModel::ResetForTests();
    // Both steps are needed: the reset makes SetLevels draw again, and the seed puts the generator
    // back to its start. The test compares two builds with each other, so it does not depend on
    // which words seed 1 happens to give.
    ws::Random::Seed(1);
    ApplicationModel::SetLevels();
    for (std::size_t i = 0; i < LXC().size(); ++i) {
        EXPECT_EQ(LXC()[i].words, words[i]);
        EXPECT_EQ(LXC()[i].tileStrings, tiles[i]);
    }
}

TEST_F(ApplicationModelTest, ALevelAskingMoreWordsThanItsTableHasStillEnds) {
    // Such content is refused at start; the draw must not hang on it anyway.
    static const LXC_Level::WordTable table{{"bird", {"b", "ir", "d"}}, {"fur", {"f", "ur"}}};
    // Asks for more words than the two in the table, so the draw must stop once both are taken.
    // The table is static because the level keeps pointing at it.
    LXC_Level level(12, 6, table);
    EXPECT_EQ(Sorted(level.words), (Strings{"bird", "fur"}));
    // The redraw starts from the level's present tiles and keeps a repeated one once: three
    // entries with two different tiles come out as two.
    level.tileStrings = {"b", "ir", "b"};
    level.SetRandomTiles();
    EXPECT_EQ(Sorted(level.tileStrings), (Strings{"b", "ir"}));
}

TEST_F(ApplicationModelTest, SortingCatalogueHasTwentyFiveLevelsOfTheRightKind) {
    ApplicationModel::SetLevels();
    ASSERT_EQ(BNF().size(), 25u);
    // These weeks must carry only the CS_ fields and type 4, all others only the OS_ fields and
    // type 3.
    const std::set<int> closedWeeks = {3, 4, 5, 6, 23};
    for (std::size_t i = 0; i < BNF().size(); ++i) {
        const BNF_Level& level = BNF()[i];
        SCOPED_TRACE("week " + std::to_string(level.weekNumber));
        EXPECT_EQ(level.weekNumber, BNF_Data::WeekNumbers[i]);
        EXPECT_EQ(level.progress, 0);
        if (closedWeeks.count(level.weekNumber)) {
            EXPECT_EQ(level.type, 4);
            // Present but empty: the level has a record for picked words, and nothing has been
            // picked yet. The record of the other kind must be absent altogether.
            ASSERT_TRUE(level.CS_pickedWords.has_value());
            EXPECT_TRUE(level.CS_pickedWords->empty());
            ASSERT_NE(level.CS_words, nullptr);
            ASSERT_NE(level.CS_containerLabels, nullptr);
            EXPECT_EQ(level.OS_words, nullptr);
            EXPECT_FALSE(level.OS_droppedWords.has_value());
        } else {
            EXPECT_EQ(level.type, 3);
            ASSERT_TRUE(level.OS_droppedWords.has_value());
            EXPECT_TRUE(level.OS_droppedWords->empty());
            ASSERT_NE(level.OS_words, nullptr);
            EXPECT_EQ(level.CS_words, nullptr);
            EXPECT_EQ(level.CS_containerLabels, nullptr);
            EXPECT_FALSE(level.CS_pickedWords.has_value());
        }
    }
}

TEST_F(ApplicationModelTest, SortingLevelsShareTheContentTablesRowsOfTheirWeek) {
    ApplicationModel::SetLevels();
    // The catalogue index is not the table row. Weeks 3 to 6 are the closed sorts before week 23,
    // so level 18 uses row 4 of the CS_ tables.
    const BNF_Level& week23 = BNF()[18];
    ASSERT_EQ(week23.weekNumber, 23);
    EXPECT_EQ(week23.CS_words, &BNF_Data::CS_LevelWords[4]);
    EXPECT_EQ(week23.CS_containerLabels, &BNF_Data::CS_ContainerLabels[4]);
    const BNF_Level& week24 = BNF()[19];
    ASSERT_EQ(week24.weekNumber, 24);
    // Five closed weeks come before level 19, so its row among the open sorts is 19 - 5 = 14.
    EXPECT_EQ(week24.OS_words, &BNF_Data::OS_LevelWords[14]);
}

TEST_F(ApplicationModelTest, ClipPrefixesAreFormedFromTheWeek) {
    ApplicationModel::SetLevels();
    // Pairs a catalogue index with its prefix. The week appears twice in it, and the ending
    // differs by kind: 130 for the closed sorts here, 170 for the open ones.
    const std::vector<std::pair<std::size_t, std::string>> cases = {
        {18, "Audio/BNF/Week_23/QV_Closed_W23_130_"},
        {24, "Audio/BNF/Week_29/QV_Open_W29_170_"},
        {4, "Audio/BNF/Week_7/QV_Open_W7_170_"},
        {0, "Audio/BNF/Week_3/QV_Closed_W3_130_"},
    };
    for (const auto& [index, prefix] : cases)
        EXPECT_EQ(BNF()[index].soundBaseUrl, prefix);
}

TEST_F(ApplicationModelTest, ASecondSetLevelsKeepsTheCataloguesAndTheirPlayState) {
    ApplicationModel::SetLevels();
    LXC_Level* first = &LXC()[0];
    // Leaves marks of play on both catalogues, so that a rebuild would show.
    first->progress = 1;
    first->currentWord = first->words[3];
    const Strings words = first->words;
    BNF().front().CS_pickedWords->push_back("know");
    ApplicationModel::LXC_CurrentLevel = first;

    // Must change nothing: a rebuild would draw new words and could leave LXC_CurrentLevel
    // pointing at a destroyed level.
    ApplicationModel::SetLevels();
    // An equal address alone proves little, since a rebuilt list could land in the same memory, so
    // the contents are compared as well.
    EXPECT_EQ(&LXC()[0], first);
    EXPECT_EQ(first->words, words);
    EXPECT_EQ(first->CurrentWordIndex(), 3);
    EXPECT_EQ(first->progress, 1);
    EXPECT_EQ(*BNF().front().CS_pickedWords, Strings{"know"});
    EXPECT_EQ(ApplicationModel::LXC_CurrentLevel, first);
}

TEST_F(ApplicationModelTest, ModelObjectsSurviveScreenChangesAndALaterOneChangesNothing) {
    ws::Engine engine;
    // Creates a new model object on each load of screen 0, so going back there adds a second one.
    engine.GetScreens().Register(
        0, [](ws::Scene&) { ws::Object::Create("ApplicationModel")->AddComponent<ApplicationModel>(); });
    engine.GetScreens().Register(1, [](ws::Scene&) { ws::Object::Create("Other"); });

    engine.LoadScreenNow(0);
    // Nothing here calls SetLevels; the component has built both catalogues by the time the load
    // returns.
    ASSERT_TRUE(ApplicationModel::LXC_Levels.has_value());
    ASSERT_TRUE(ApplicationModel::BNF_Levels.has_value());
    LXC_Level* week8 = &LXC()[1];
    week8->progress = 2;
    const Strings words = week8->words;
    BNF_Level* week7 = &BNF()[4];
    (*week7->OS_droppedWords)["too"] = 3;
    ApplicationModel::BNF_CurrentLevel = week7;

    engine.LoadScreenNow(1);
    // Screen 1 creates no model, so the one found here was carried over from screen 0.
    EXPECT_NE(engine.GetScene().Find("ApplicationModel"), nullptr);
    engine.LoadScreenNow(0);

    EXPECT_EQ(&LXC()[1], week8);
    EXPECT_EQ(week8->progress, 2);
    EXPECT_EQ(week8->words, words);
    EXPECT_EQ(week7->OS_droppedWords->at("too"), 3);
    EXPECT_EQ(ApplicationModel::BNF_CurrentLevel, week7);
    std::size_t models = 0;
    for (std::size_t i = 0; i < engine.GetScene().GetRootCount(); ++i) {
        ws::Object* root = engine.GetScene().GetRoot(i);
        if (root->GetComponent<ApplicationModel>()) {
            ++models;
            EXPECT_TRUE(root->SurvivesScreenChange());
        }
    }
    // One object from each load of screen 0. The second is not removed as a duplicate; it just
    // leaves the existing catalogues alone.
    EXPECT_EQ(models, 2u);
    engine.GetScene().Clear();
}
