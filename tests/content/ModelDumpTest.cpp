/*
 * Pins down the JSON text that DumpModelJson writes for the play state held in ApplicationModel.
 * The tests build the catalogues with SetLevels, set a few fields by hand and look for exact
 * pieces of the text, so member names, their order and the spacing all count. The model is shared
 * static state, which is why the fixture resets it around each test.
 */
#include "Scripts/ModelDump.h"

#include "Scripts/ApplicationModel.h"

#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ModelDumpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationModel::ResetForTests();
        // A fixed seed makes whatever SetLevels draws at random the same on every run.
        ws::Random::Seed(1);
    }
    void TearDown() override { ApplicationModel::ResetForTests(); }
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

// SetLevels has not run, so both catalogues and both current levels are written as null, while the
// flags are still listed as false.
TEST_F(ModelDumpTest, BeforeTheCataloguesAreBuiltEverythingIsNull) {
    EXPECT_EQ(DumpModelJson(0),
              "{\"screen\":0,\"flags\":{\"LXC_InstructionsPlayed\":false,"
              "\"BNF_OS_InstructionsPlayed\":false,\"BNF_CS_SpellingPlayed\":false,"
              "\"BNF_CS_ConsonantsPlayed\":false},\"LXC_Levels\":null,\"LXC_CurrentLevel\":null,"
              "\"BNF_Levels\":null,\"BNF_CurrentLevel\":null}");
}

TEST_F(ModelDumpTest, AWordBuildingLevelListsItsPlayState) {
    ApplicationModel::SetLevels();
    LXC_Level& week6 = (*ApplicationModel::LXC_Levels)[0];
    week6.progress = 1;
    week6.words = {"bird", "fur"};
    week6.currentWord = "fur";
    week6.tileStrings = {"ir", "b"};
    // The current level is a pointer into the catalogue and is dumped as its index there, here 2.
    // It has to point at an element of the catalogue, not at a copy.
    ApplicationModel::LXC_CurrentLevel = &(*ApplicationModel::LXC_Levels)[2];
    ApplicationModel::LXC_InstructionsPlayed = true;

    const std::string json = DumpModelJson(3);
    // rfind with position 0 can match only at the start, so this tests a prefix.
    EXPECT_EQ(json.rfind("{\"screen\":3,\"flags\":{\"LXC_InstructionsPlayed\":true,", 0), 0u) << json;
    EXPECT_TRUE(
        Contains(json, "\"LXC_Levels\":[{\"weekNumber\":6,\"progress\":1,\"type\":12,\"words\":[\"bird\","
                       "\"fur\"],\"currentWord\":\"fur\",\"tileStrings\":[\"ir\",\"b\"]},{\"weekNumber\":8,"))
        << json;
    EXPECT_TRUE(Contains(json, "\"LXC_CurrentLevel\":2,"));
    EXPECT_TRUE(Contains(json, "\"BNF_CurrentLevel\":null}"));
}

TEST_F(ModelDumpTest, SortingLevelsListOnlyTheFieldsOfTheirKind) {
    ApplicationModel::SetLevels();
    BNF_Level& week23 = (*ApplicationModel::BNF_Levels)[18];
    week23.CS_pickedWords->push_back("until");
    // "success" is added before "forget" and must be dumped first: the words keep the order in
    // which they were placed, not alphabetical order.
    BNF_Level& week29 = (*ApplicationModel::BNF_Levels)[24];
    (*week29.OS_droppedWords)["success"] = 5;
    (*week29.OS_droppedWords)["forget"] = 0;
    ApplicationModel::BNF_CurrentLevel = &week29;

    const std::string json = DumpModelJson(5);
    // The closing brace right after CS_pickedWords shows that a closed sort carries no open-sort
    // members.
    EXPECT_TRUE(Contains(
        json, "{\"weekNumber\":23,\"progress\":0,\"type\":4,\"soundBaseUrl\":\"Audio/BNF/Week_23/"
              "QV_Closed_W23_130_\",\"CS_containerLabels\":[\"1\",\"2\"],\"CS_words\":{\"until\":"
              "\"2\",\"lizard\":\"1\",\"confuse\":\"2\",\"ribbon\":\"2\",\"spider\":\"1\",\"travel\":"
              "\"1\",\"seldom\":\"2\",\"reread\":\"1\",\"decide\":\"1\",\"moment\":\"1\",\"predict\":"
              "\"1\",\"model\":\"1\"},\"CS_pickedWords\":[\"until\"]}"))
        << json;
    EXPECT_TRUE(Contains(json, "\"OS_words\":[\"predict\",\"successful\","));
    EXPECT_TRUE(
        Contains(json, "\"OS_droppedWords\":{\"success\":5,\"forget\":0}}],\"BNF_CurrentLevel\":24}"));
}

TEST_F(ModelDumpTest, TheDumpListsEightAndTwentyFiveLevels) {
    ApplicationModel::SetLevels();
    const std::string json = DumpModelJson(0);
    std::size_t wordBuilding = 0;
    std::size_t sorting = 0;
    // Counts levels by a member that each kind writes once: "currentWord" for word building,
    // "soundBaseUrl" for sorting. The quotes keep "LXC_CurrentLevel" from matching.
    for (std::size_t at = json.find("\"currentWord\""); at != std::string::npos;
         at = json.find("\"currentWord\"", at + 1))
        ++wordBuilding;
    for (std::size_t at = json.find("\"soundBaseUrl\""); at != std::string::npos;
         at = json.find("\"soundBaseUrl\"", at + 1))
        ++sorting;
    EXPECT_EQ(wordBuilding, 8u);
    EXPECT_EQ(sorting, 25u);
    // The dump has to stay on one line.
    EXPECT_EQ(json.find('\n'), std::string::npos);
}
