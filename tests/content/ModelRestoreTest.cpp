/*
 * Checks that a dumped play state is either read back in full or refused with a reason and no
 * change to the model. PlayedRun plays a little, dumps the model and resets it; the tests then
 * pass that text, as it is or edited, to RestoreModelJson. Its result is the screen to open, or no
 * value when the text is refused. Dumping again afterwards is how the tests see what the model
 * holds. ApplicationModel and TeacherWeeks are shared state, so the order of reset, seed,
 * SetLevels and restore matters.
 */
#include "Scripts/ModelRestore.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/ModelDump.h"
#include "Scripts/TeacherWeeks.h"

#include "platform/core/JsonWrite.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

class ModelRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationModel::ResetForTests();
        ws::Random::Seed(1);
    }
    void TearDown() override { ApplicationModel::ResetForTests(); }

    // A run mid-way: word building week 6 at its fourth word, a word in a
    // jar of week 23, two words pinned in week 29 (the current level), two
    // instructions heard. Then the process starts afresh, with other draws.
    static std::string PlayedRun(int screen) {
        // The catalogues must exist before a level can be changed or pointed at.
        ApplicationModel::SetLevels();
        LXC_Level& week6 = (*ApplicationModel::LXC_Levels)[0];
        week6.progress = 1;
        // Taken from the level's own words, because a current word that is not among them is
        // refused on reading.
        week6.currentWord = week6.words[3];
        ApplicationModel::LXC_CurrentLevel = &week6;
        (*ApplicationModel::BNF_Levels)[18].CS_pickedWords->push_back("until");
        (*ApplicationModel::BNF_Levels)[18].progress = 1;
        BNF_Level& week29 = (*ApplicationModel::BNF_Levels)[24];
        (*week29.OS_droppedWords)["success"] = 5;
        (*week29.OS_droppedWords)["forget"] = 0;
        week29.progress = 1;
        ApplicationModel::BNF_CurrentLevel = &week29;
        ApplicationModel::LXC_InstructionsPlayed = true;
        ApplicationModel::BNF_CS_SpellingPlayed = true;
        // Dumped before the reset, which sets the catalogues back to null.
        const std::string dump = DumpModelJson(screen);
        ApplicationModel::ResetForTests();
        // The run was drawn with seed 1. Another seed makes sure that values matching the dump
        // were read from it and not merely drawn again.
        ws::Random::Seed(2);
        return dump;
    }
};

// Changes the first occurrence only, in its own copy of the text. If the dump no longer holds the
// piece looked for, the test is marked as failed, so a case cannot pass on an unedited text.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

} // namespace

TEST_F(ModelRestoreTest, ARunReadBackDumpsAsItWasAndOpensItsScreen) {
    const std::string stored = PlayedRun(5);
    std::string error;
    // The model is empty at this point, so the restore has to build the catalogues itself before
    // it fills them.
    EXPECT_EQ(RestoreModelJson(stored, error), 5) << error;
    EXPECT_EQ(DumpModelJson(5), stored);
    // The index in the text must become a pointer into the new catalogue; the addresses from
    // before the reset are of no use.
    EXPECT_EQ(ApplicationModel::BNF_CurrentLevel, &(*ApplicationModel::BNF_Levels)[24]);
    EXPECT_EQ(ApplicationModel::LXC_CurrentLevel, &(*ApplicationModel::LXC_Levels)[0]);
}

TEST_F(ModelRestoreTest, AGameScreenWithoutItsKindOfCurrentLevelOpensHome) {
    // Screen 4 is the closed sort; the current sorting level is an open sort.
    const std::string stored = PlayedRun(4);
    std::string error;
    // Falling back to screen 0 is not a refusal: a screen number is returned and the error is
    // shown only if the check fails.
    EXPECT_EQ(RestoreModelJson(stored, error), 0) << error;
    // The level choices open as they are.
    EXPECT_EQ(RestoreModelJson(Replaced(stored, "{\"screen\":4", "{\"screen\":2"), error), 2) << error;
    // Screens 2 and 3 need no matching current level, so the same state opens them unchanged.
    EXPECT_EQ(RestoreModelJson(Replaced(stored, "{\"screen\":4", "{\"screen\":3"), error), 3) << error;
}

// Damaged or foreign models change nothing and say where they fail.
TEST_F(ModelRestoreTest, DamagedOrForeignModelsAreRefusedAndChangeNothing) {
    const std::string stored = PlayedRun(5);
    using Edit = std::function<std::string(const std::string&)>;
    // Edits the raw text, as needed for input such as a member named twice or a number like 1e400.
    // The inner function captures by copy because it outlives this call and its parameters.
    const auto replace = [](std::string from, std::string to) -> Edit {
        return [=](const std::string& text) {
            return Replaced(text, from, to);
        };
    };
    // Edits the parsed document and writes it back on one line, for changes that are easier to
    // reach by member and index than by searching the text.
    const auto change = [](std::function<void(ws::Json&)> edit) -> Edit {
        return [=](const std::string& text) {
            ws::Json document = ws::Json::parse(text);
            edit(document);
            return ws::JsonLine(document);
        };
    };
    // Each case has its name, its edit and a piece of text the error must contain, often the path
    // of the bad member. Indexes count from 0: with 25 sorting levels the last is 24, so 25 is
    // refused, and erasing word 11 leaves 11 of the 12 asked. "forget" moved to cell 5 clashes
    // with "success", already there.
    const struct {
        const char* what;
        Edit edit;
        const char* said;
    } cases[] = {
        {"empty", [](const std::string&) { return std::string(); }, ""},
        {"cut off", [](const std::string& text) { return text.substr(0, text.size() / 2); }, ""},
        {"not JSON", [](const std::string&) { return std::string("wordstudy"); }, ""},
        {"not an object", [](const std::string&) { return std::string("[1,2]"); }, ""},
        {"a number as text", replace("{\"screen\":5", "{\"screen\":\"5\""), "screen"},
        {"a screen that is none", replace("{\"screen\":5", "{\"screen\":8"), "screen"},
        {"a number too large for a double", replace("{\"screen\":5", "{\"screen\":1e400"), ""},
        {"a huge whole number",
         replace("\"BNF_CurrentLevel\":24", "\"BNF_CurrentLevel\":99999999999999999999"), "BNF_CurrentLevel"},
        {"a current level past the catalogue", replace("\"BNF_CurrentLevel\":24", "\"BNF_CurrentLevel\":25"),
         "BNF_CurrentLevel"},
        {"text that is not UTF-8", replace("[\"until\"]", "[\"unt\xff\"]"), ""},
        {"an unknown member", replace("{\"screen\":5", "{\"theme\":\"dark\",\"screen\":5"), "theme"},
        {"an unknown flag", replace("\"flags\":{", "\"flags\":{\"Sound\":true,"), "Sound"},
        {"a flag of another type", replace("\"LXC_InstructionsPlayed\":true", "\"LXC_InstructionsPlayed\":1"),
         "LXC_InstructionsPlayed"},
        {"a missing flag", replace("\"LXC_InstructionsPlayed\":true,", ""), "LXC_InstructionsPlayed"},
        {"a member named twice", replace("{\"screen\":5", "{\"screen\":5,\"screen\":5"), "twice"},
        {"no catalogue", change([](ws::Json& d) { d["LXC_Levels"] = nullptr; }), "LXC_Levels"},
        {"a level short", change([](ws::Json& d) { d["BNF_Levels"].erase(24); }), "BNF_Levels"},
        {"another week", change([](ws::Json& d) { d["LXC_Levels"][0]["weekNumber"] = 7; }), "LXC_Levels[0]"},
        {"progress past complete", change([](ws::Json& d) { d["LXC_Levels"][0]["progress"] = 3; }),
         "LXC_Levels[0].progress"},
        {"a word of no level", change([](ws::Json& d) { d["LXC_Levels"][0]["words"][1] = "banana"; }),
         "LXC_Levels[0].words[1]"},
        {"a word twice",
         change([](ws::Json& d) { d["LXC_Levels"][0]["words"][1] = d["LXC_Levels"][0]["words"][0]; }),
         "LXC_Levels[0].words[1]"},
        {"a word short", change([](ws::Json& d) { d["LXC_Levels"][0]["words"].erase(11); }),
         "LXC_Levels[0].words"},
        {"a current word not asked",
         change([](ws::Json& d) { d["LXC_Levels"][0]["currentWord"] = "banana"; }), "currentWord"},
        {"a tile of another week", change([](ws::Json& d) { d["LXC_Levels"][0]["tileStrings"][0] = "zz"; }),
         "tileStrings"},
        {"a jar word of no level", replace("[\"until\"]", "[\"banana\"]"), "CS_pickedWords[0]"},
        {"a jar word twice", replace("[\"until\"]", "[\"until\",\"until\"]"), "CS_pickedWords[1]"},
        {"other jar labels", change([](ws::Json& d) { d["BNF_Levels"][18]["CS_containerLabels"][0] = "9"; }),
         "CS_containerLabels"},
        {"another clip folder", change([](ws::Json& d) { d["BNF_Levels"][18]["soundBaseUrl"] = "../../"; }),
         "soundBaseUrl"},
        {"a board cell that is none", replace("\"success\":5", "\"success\":21"), "success"},
        {"a negative board cell", replace("\"success\":5", "\"success\":-1"), "success"},
        {"two words in one cell", replace("\"forget\":0", "\"forget\":5"), "forget"},
        {"a pinned word of no level", replace("\"success\":5", "\"banana\":5"), "banana"},
        {"an open sort's member on a closed sort",
         change([](ws::Json& d) { d["BNF_Levels"][18]["OS_droppedWords"] = ws::Json::object(); }),
         "OS_droppedWords"},
    };
    // The same reset, seed and SetLevels start each case from an equal, freshly built model.
    for (const auto& bad : cases) {
        ApplicationModel::ResetForTests();
        ws::Random::Seed(2);
        ApplicationModel::SetLevels();
        // This fresh model differs from the stored run, which has progress, a picked word and
        // pinned words, so even a partly applied restore would show in the second dump.
        const std::string before = DumpModelJson(0);
        std::string error;
        // No value means refused, which differs from 0, the home screen.
        EXPECT_EQ(RestoreModelJson(bad.edit(stored), error), std::nullopt) << bad.what;
        EXPECT_FALSE(error.empty()) << bad.what;
        EXPECT_NE(error.find(bad.said), std::string::npos) << bad.what << ": " << error;
        EXPECT_EQ(DumpModelJson(0), before) << bad.what;
    }
}

// A teacher's week is stored with its title and read back only into the
// same week.
TEST_F(ModelRestoreTest, ATeachersWeekIsReadBackByItsTitle) {
    std::string problem;
    // The pack is added before SetLevels, which puts its week at the end of the sorting catalogue.
    // Its 16 words are what an open sort needs.
    ASSERT_TRUE(TeacherWeeks::AddPack(
        "pack",
        "week: Animals\nactivity: open sort\ncat dog frog fish bird horse sheep goat duck hen cow pig bee "
        "ant owl fox\n",
        [](std::string_view) { return true; }, nullptr, problem))
        << problem;
    ApplicationModel::SetLevels();
    BNF_Level& animals = ApplicationModel::BNF_Levels->back();
    ASSERT_EQ(animals.title, "Animals");
    (*animals.OS_droppedWords)["owl"] = 3;
    animals.progress = 1;
    ApplicationModel::BNF_CurrentLevel = &animals;
    const std::string stored = DumpModelJson(5);
    ASSERT_NE(stored.find("\"title\":\"Animals\""), std::string::npos);
    // Clears the play state but not the teacher's pack, so the restore below can build the same
    // week again.
    ApplicationModel::ResetForTests();

    std::string error;
    EXPECT_EQ(RestoreModelJson(stored, error), 5) << error;
    EXPECT_EQ(DumpModelJson(5), stored);
    EXPECT_EQ(ApplicationModel::BNF_CurrentLevel, &ApplicationModel::BNF_Levels->back());
    ApplicationModel::ResetForTests();
    // Only the title differs here; that is enough to refuse the model, and the message names both
    // titles.
    EXPECT_FALSE(RestoreModelJson(Replaced(stored, "\"title\":\"Animals\"", "\"title\":\"Pets\""), error));
    EXPECT_NE(error.find("is the week \"Pets\", but this app's is \"Animals\""), std::string::npos) << error;
    // The fixture resets only ApplicationModel, so the pack has to be removed here or later tests
    // would get an extra level.
    TeacherWeeks::Clear();
}
