/*
 * Checks the level choice in two parts: how a button is styled for a level's progress, and what
 * starting a level does to the shared model and the current screen. The styling test builds plain
 * buttons by hand and needs no catalogue. The controller tests use the static ApplicationModel,
 * which is reset before and after each of them, and run a frame before they read the screen, since
 * a screen change is carried out there.
 */
#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Choice.h"
#include "Scripts/LXCLevelController.h"
#include "Scripts/LevelButtonStyle.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A button as the level-choice design makes it: an image, a button with its
// pressed look, and the label on a child.
ws::Object* MakeLevelButton(const std::string& name) {
    ws::Object* button = ws::Object::Create(name);
    button->AddComponent<ws::Image>()->sprite = "NotStarted";
    auto* control = button->AddComponent<ws::Button>();
    control->pressedSprite = "NotStarted_Pressed";
    // Filled in so that the test can tell a cleared highlight from one that was never set.
    control->highlightedSprite = "Highlight";
    ws::Object* label = ws::Object::Create("Label", button);
    // Differs from the "Week 8" passed in later, which shows whether the styling touched the label
    // at all.
    label->AddComponent<ws::Text>()->text = "Week";
    return button;
}

const LevelButtonLooks Looks{"Started", "Complete", "Started_Pressed", "Complete_Pressed"};

// One progress value and the look it must give. fixedColour also stands for the cleared highlight,
// as both change for the same progress values.
struct StyleCase {
    int progress;
    const char* label;
    const char* image;
    const char* pressed;
    bool fixedColour;
};

// Progress 0 changes only the label. Progress 1 and 2 also put four spaces before it, swap both
// pictures, fix the colour and clear the highlight. Values outside 0 to 2 leave the button as
// designed, label included.
TEST(LevelButtonStyle, LabelsAndLooksFollowTheProgress) {
    const StyleCase cases[] = {
        {0, "Week 8", "NotStarted", "NotStarted_Pressed", false},
        {1, "    Week 8", "Started", "Started_Pressed", true},
        {2, "    Week 8", "Complete", "Complete_Pressed", true},
        {3, "Week", "NotStarted", "NotStarted_Pressed", false},
        {-1, "Week", "NotStarted", "NotStarted_Pressed", false},
    };
    ws::Engine engine;
    for (const StyleCase& c : cases) {
        SCOPED_TRACE("progress " + std::to_string(c.progress));
        ws::Object* button = MakeLevelButton("LevelButton");
        // Read before styling, because the styling may overwrite it.
        const ws::Color designed = button->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes)->color;
        StyleLevelButton(*button, "Week 8", c.progress, Looks);
        const auto* label = button->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes);
        const auto* control = button->GetComponent<ws::Button>();
        EXPECT_EQ(label->text, c.label);
        EXPECT_EQ(label->color, c.fixedColour ? ws::Color::Rgb255(10, 132, 199) : designed);
        EXPECT_EQ(button->GetComponent<ws::Image>()->sprite.name, c.image);
        EXPECT_EQ(control->pressedSprite.name, c.pressed);
        EXPECT_EQ(control->highlightedSprite.IsEmpty(), c.fixedColour);
        EXPECT_TRUE(control->selectedSprite.IsEmpty());
        EXPECT_TRUE(control->disabledSprite.IsEmpty());
        ws::Destroy(button);
        // No frame runs in this test, so the destruction is finished here, before the next case
        // makes a button of the same name.
        engine.GetScene().FlushDestruction();
    }
}

class LevelChoiceControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ws::Log::SetStandardErrorEnabled(false);
        ApplicationModel::ResetForTests();
        ws::Random::Seed(7);
        // An empty screen is enough: the test only looks at the number, and 3 is where a level of
        // type 12 leads.
        engine.GetScreens().Register(3, [](ws::Scene&) {});
    }
    void TearDown() override {
        ApplicationModel::ResetForTests();
        ws::Log::SetStandardErrorEnabled(true);
    }

    ws::Engine engine;
};

TEST_F(LevelChoiceControllerTest, StartGameStoresTheCatalogueEntryItselfAndOpensItsScreen) {
    engine.GetScene().BeginBuild();
    auto* controller = ws::Object::Create("Choice")->AddComponent<LXCLevelController>();
    engine.GetScene().EndBuild();
    // The catalogue is built when a choice screen is created without one.
    ASSERT_TRUE(ApplicationModel::LXC_Levels);
    // Held by reference so that its address can be compared. The stored level must be the
    // catalogue's own entry, or progress made in play would not show in the choice.
    LXC_Level& first = ApplicationModel::LXC_Levels->front();
    ASSERT_EQ(first.type, 12);

    controller->StartGame(0);
    EXPECT_EQ(ApplicationModel::LXC_CurrentLevel, &first);
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.CurrentScreen(), 3);
}

TEST_F(LevelChoiceControllerTest, AnUnknownLevelOrTypeOpensNothing) {
    engine.GetScene().BeginBuild();
    auto* controller = ws::Object::Create("Choice")->AddComponent<BNF_Choice>();
    engine.GetScene().EndBuild();
    const int before = engine.CurrentScreen();

    // The catalogue has 25 sorting levels, so 25 is the first index past its end.
    controller->StartGame(25);
    controller->StartGame(-1);
    EXPECT_EQ(ApplicationModel::BNF_CurrentLevel, nullptr);

    BNF_Level& odd = ApplicationModel::BNF_Levels->front();
    // No screen belongs to type 9. The level still becomes the current one, but the screen stays
    // as it was.
    odd.type = 9;
    controller->StartGame(0);
    EXPECT_EQ(ApplicationModel::BNF_CurrentLevel, &odd);
    // Gives a requested screen change the chance to happen, so that the unchanged number means
    // something.
    engine.Frame(1.0 / 60);
    EXPECT_EQ(engine.CurrentScreen(), before);
}

} // namespace
