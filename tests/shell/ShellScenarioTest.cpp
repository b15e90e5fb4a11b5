// The shell as a child meets it, driven through the headless driver with the
// app's real screens: home, help, the information popover, both level
// choices, every level button and the way back home.

#include "AppScenario.h"

#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The label colour expected on started and completed levels; unstarted ones keep the colour of the
// design.
const ws::Color FixedLabelColour = ws::Color::Rgb255(10, 132, 199);

class ShellScenario : public scenario::AppScenario {
protected:
    static void SetUpTestSuite() { KeepCrashReportsIn("ws-shell-scenario-cache"); }

    // The seed is fixed at 11, so runs repeat; only the screen size varies between tests.
    void Start(int width = 2048, int height = 1536) { StartApp(WordStudyConfig(), 11, width, height); }

    // The trace lines written since the last call, without their times.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> events;
        for (std::size_t i = taken; i < trace.size(); ++i) {
            // A trace line is a time, a space and the event, and events may hold spaces
            // themselves, so only the first space splits it. Without one, find gives npos, npos +
            // 1 wraps to 0 and the whole line is kept.
            const std::size_t space = trace[i].find(' ');
            events.push_back(trace[i].substr(space + 1));
        }
        // Moves the mark to the end, so the next call returns only newer lines.
        taken = trace.size();
        return events;
    }
    // Looks for an exact match and uses up every event since the last call, including those that
    // did not match. Two events of the same step therefore cannot be asked for with two calls: the
    // second would find nothing.
    bool Heard(const std::string& event) {
        const std::vector<std::string> events = TakeEvents();
        return std::find(events.begin(), events.end(), event) != events.end();
    }

    // Turns a catalogue index into a button name that counts from one: index 4 is LevelButton5. A
    // button that is not shown gives null.
    ws::Object* LevelButton(std::size_t i) { return Find("LevelButton" + std::to_string(i + 1)); }
    // What a level button shows; empty fields where a part is missing.
    struct Look {
        std::string label;
        ws::Color colour{};
        std::string image;
        // The picture drawn at this moment, which differs from image while the button is held
        // down.
        std::string shown;
        std::string pressed;
    };
    // Accepts null and then returns an empty look, so a missing button fails the comparisons of
    // its caller instead of crashing the test.
    static Look LookOf(const ws::Object* button) {
        Look look;
        if (!button)
            return look;
        if (const auto* text = button->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes)) {
            look.label = text->text;
            look.colour = text->color;
        }
        if (const auto* image = button->GetComponent<ws::Image>()) {
            look.image = image->sprite.name;
            look.shown = image->GetActiveSprite().name;
        }
        if (const auto* control = button->GetComponent<ws::Button>())
            look.pressed = control->pressedSprite.name;
        return look;
    }
};

TEST_F(ShellScenario, HomeScreenSpeaksItsHelpAndShowsAndHidesTheInformation) {
    Start();
    EXPECT_EQ(Screen(), 0);
    EXPECT_TRUE(Heard("scene 0"));
    // The popover starts hidden, and a hidden object is not found.
    EXPECT_EQ(Find("InfoPopover"), nullptr);

    Run("tap HelpButton");
    EXPECT_TRUE(Heard("play Audio/General/QV_Home_Help_10"));

    Run("tap InfoButton");
    EXPECT_NE(Find("InfoPopover"), nullptr);
    // A second tap must not work as a toggle: the popover stays until it is dismissed.
    Run("tap InfoButton");
    EXPECT_NE(Find("InfoPopover"), nullptr);
    // While it is shown, the dimmed screen takes the taps meant for the cards.
    Run("tap-at 300 700");
    EXPECT_EQ(Screen(), 0);
    Run("tap InfoDismissButton");
    EXPECT_EQ(Find("InfoPopover"), nullptr);
    EXPECT_EQ(Screen(), 0);

    // A popover left open is gone once the child leaves the home screen.
    Run("tap InfoButton");
    // Leaves the screen without dismissing the popover, which is the case being checked.
    Run("load 1");
    Run("tap HomeButton");
    EXPECT_EQ(Screen(), 0);
    EXPECT_EQ(Find("InfoPopover"), nullptr);
}

struct Choice {
    const char* openButton;
    int screen;
    // Written as the trace has it: the event kind, a space, then the clip.
    const char* helpCue;
};

TEST_F(ShellScenario, EveryLevelButtonOfBothChoiceScreensOpensTheScreenOfItsTypeAndHomeReturns) {
    Start();
    const Choice wordBuilding{"WordBuildingButton", 1, "play Audio/General/QV_LXC_Selector_Help_20"};
    const Choice sorting{"SortingButton", 2, "play Audio/General/QV_Sort_Selector_Help_30"};
    for (const Choice& choice : {wordBuilding, sorting}) {
        SCOPED_TRACE(choice.openButton);
        const bool lxc = choice.screen == 1;
        // Taken after Start, which has filled the catalogues. The exact sizes are asserted so that
        // the loops below cannot pass by running over too few levels.
        const std::size_t count =
            lxc ? ApplicationModel::LXC_Levels->size() : ApplicationModel::BNF_Levels->size();
        ASSERT_EQ(count, lxc ? 8u : 25u);

        Run(std::string("tap ") + choice.openButton);
        ASSERT_EQ(Screen(), choice.screen);
        Run("tap HelpButton");
        EXPECT_TRUE(Heard(choice.helpCue));
        for (std::size_t i = 0; i < count; ++i) {
            const int week = lxc ? (*ApplicationModel::LXC_Levels)[i].weekNumber
                                 : (*ApplicationModel::BNF_Levels)[i].weekNumber;
            ASSERT_NE(LevelButton(i), nullptr) << "button " << i + 1;
            EXPECT_EQ(LookOf(LevelButton(i)).label, "Week " + std::to_string(week));
        }
        // One past the last level: there must be no button without a level behind it.
        EXPECT_EQ(LevelButton(count), nullptr);

        for (std::size_t i = 0; i < count; ++i) {
            const int type =
                lxc ? (*ApplicationModel::LXC_Levels)[i].type : (*ApplicationModel::BNF_Levels)[i].type;
            // The screen that belongs to each level type. A type not listed here gives -1, so a
            // new type fails the test until its screen is added.
            const int expected = type == 12   ? 3
                                 : type == 16 ? 7
                                 : type == 20 ? 6
                                 : type == 4  ? 4
                                 : type == 3  ? 5
                                              : -1;
            SCOPED_TRACE("level " + std::to_string(i) + " of type " + std::to_string(type));
            Run("tap LevelButton" + std::to_string(i + 1));
            EXPECT_EQ(Screen(), expected);
            if (lxc)
                EXPECT_EQ(ApplicationModel::LXC_CurrentLevel, &(*ApplicationModel::LXC_Levels)[i]);
            else
                EXPECT_EQ(ApplicationModel::BNF_CurrentLevel, &(*ApplicationModel::BNF_Levels)[i]);
            Run("tap HomeButton");
            EXPECT_EQ(Screen(), 0);
            // Home leads to screen 0 and not back to the choice, so the choice is opened again for
            // the next button. It is also open after the last one, hence the extra tap on
            // HomeButton below the loop.
            Run(std::string("tap ") + choice.openButton);
        }
        Run("tap HomeButton");
        ASSERT_EQ(Screen(), 0);
    }
    // Week 14 (20 words), week 8 (16), week 6 (12); week 23 closed, week 7 open.
    const std::pair<const char*, int> named[] = {{"Week 14", 6}, {"Week 8", 7}, {"Week 6", 3}};
    for (const auto& [label, screen] : named) {
        Run("load 1");
        // The label contains a space, so the target is quoted. Finding the button by its text ties
        // the week a child reads to the screen that opens, whatever its place in the catalogue.
        Run(std::string("tap \"text:") + label + "\"");
        EXPECT_EQ(Screen(), screen) << label;
    }
    // The last entry of the loop was week 6, so this looks at screen 3.
    EXPECT_NE(Find("TitleBox"), nullptr);
    const std::pair<const char*, int> sorts[] = {{"Week 23", 4}, {"Week 7", 5}};
    for (const auto& [label, screen] : sorts) {
        Run("load 2");
        Run(std::string("tap \"text:") + label + "\"");
        EXPECT_EQ(Screen(), screen) << label;
    }
    Run("tap HomeButton");
    EXPECT_EQ(Screen(), 0);
    // The home screen made its lasting objects once, however often it was opened.
    const ws::Scene& scene = driver->GetEngine().GetScene();
    int models = 0;
    // By now home has been opened again after each of the 33 levels, so an object made on every
    // visit would show up here many times.
    for (std::size_t i = 0; i < scene.GetRootCount(); ++i)
        models += scene.GetRoot(i)->GetName() == "ApplicationModel";
    EXPECT_EQ(models, 1);
}

TEST_F(ShellScenario, StartedAndCompletedLevelsShowTheLeadingSpacesTheFixedColourAndTheirPictures) {
    Start();
    Run("tap WordBuildingButton");
    // Taken while week 8 is still unstarted, because its button takes the fixed colour later on.
    const ws::Color designed = LookOf(LevelButton(1)).colour;
    // Were the two colours the same, the colour checks below could not tell a styled label from an
    // untouched one.
    EXPECT_NE(designed, FixedLabelColour);
    Run("tap HomeButton");

    (*ApplicationModel::LXC_Levels)[1].progress = 1; // week 8
    (*ApplicationModel::LXC_Levels)[2].progress = 2; // week 11
    (*ApplicationModel::BNF_Levels)[4].progress = 2; // week 7
    // Progress was written while home was showing. Opening the choice afterwards is what brings
    // the new values onto the buttons.
    Run("tap WordBuildingButton");

    struct Expectation {
        std::size_t index;
        const char* label;
        const char* image;
        const char* pressed;
        bool fixedColour;
    };
    const Expectation expectations[] = {
        {0, "Week 6", "LevelChoice/LevelButton_NotStarted", "LevelChoice/LevelButton_NotStarted_Pressed",
         false},
        {1, "    Week 8", "LevelChoice/LevelButton_Started", "LevelChoice/LevelButton_Started_Pressed", true},
        {2, "    Week 11", "LevelChoice/LevelButton_Complete", "LevelChoice/LevelButton_Complete_Pressed",
         true},
    };
    for (const Expectation& e : expectations) {
        SCOPED_TRACE(e.label);
        const Look look = LookOf(LevelButton(e.index));
        EXPECT_EQ(look.label, e.label);
        EXPECT_EQ(look.colour, e.fixedColour ? FixedLabelColour : designed);
        EXPECT_EQ(look.image, e.image);
        EXPECT_EQ(look.pressed, e.pressed);
    }

    // Held down, the started level's button shows its pressed picture.
    ws::Object* started = LevelButton(1);
    ASSERT_NE(started, nullptr);
    const ws::Vec2 centre = started->Transform().GetScreenRect().Center();
    // Press and release are injected separately, with a frame after each, so that the button can
    // be looked at while it is held.
    ws::EventSystem::Current()->InjectPress(0, centre);
    Run("frames 1");
    EXPECT_EQ(LookOf(started).shown, "LevelChoice/LevelButton_Started_Pressed");
    // Let go over the same button, the press counts as a tap and opens week 8 on screen 7.
    ws::EventSystem::Current()->InjectRelease(0, centre);
    Run("frames 1");
    EXPECT_EQ(Screen(), 7);

    Run("load 2");
    EXPECT_EQ(LookOf(LevelButton(4)).label, "    Week 7");
    EXPECT_EQ(LookOf(LevelButton(4)).image, "LevelChoice/LevelButton_Complete");
    // The neighbour of the completed week 7 has no progress and must keep its plain label.
    EXPECT_EQ(LookOf(LevelButton(3)).label, "Week 6");
}

// Every button of the screen lies wholly on it, no two overlap, and each is a
// touch target of at least 140 design units both ways.
void ExpectButtonsOnScreenAndApart(const ws::Scene& scene, int width, int height, const std::string& where) {
    scenario::ExpectTargetsFit(scene, width, height, where, [](const ws::Object& object) {
        return object.GetComponent<ws::Button>() != nullptr;
    });
}

TEST_F(ShellScenario, ScreensFitBothScreenShapesAndAreWrittenAsScreenshots) {
    const std::filesystem::path folder = WS_SHELL_SCREENSHOT_DIR;
    const std::pair<int, int> sizes[] = {{2048, 1536}, {1334, 750}};
    for (const auto& [width, height] : sizes) {
        const std::string size = scenario::SizeName(width, height);
        SCOPED_TRACE(size);
        // Each size gets a newly started app, so the layout is built for it from the start.
        StopApp();
        Start(width, height);
        // Fetched after Start, since the scene belongs to the engine of the app just started.
        const ws::Scene& scene = driver->GetEngine().GetScene();
        const auto shoot = [&](const std::string& name) {
            Shoot(folder / (name + "_" + size + ".png"));
        };
        // Done before the information popover opens, so that only the buttons of the home screen
        // itself are measured.
        ExpectButtonsOnScreenAndApart(scene, width, height, "home " + size);
        shoot("screen0");
        Run("tap InfoButton");
        shoot("screen0_info");
        Run("tap InfoDismissButton");

        (*ApplicationModel::LXC_Levels)[1].progress = 1;
        (*ApplicationModel::LXC_Levels)[2].progress = 2;
        (*ApplicationModel::BNF_Levels)[10].progress = 1;
        (*ApplicationModel::BNF_Levels)[4].progress = 2;
        (*ApplicationModel::BNF_Levels)[23].progress = 2;
        Run("tap WordBuildingButton");
        ExpectButtonsOnScreenAndApart(scene, width, height, "word-building choice " + size);
        shoot("screen1");
        Run("tap HomeButton");
        Run("tap SortingButton");
        ExpectButtonsOnScreenAndApart(scene, width, height, "sorting choice " + size);
        shoot("screen2");
        Run("tap LevelButton1");
        // Which screen opens depends on the type of the first level, so the file name takes its
        // number from the app.
        shoot("screen" + std::to_string(Screen()) + "_placeholder");
    }
}

} // namespace

// A sorting catalogue of `count` levels: the compiled ones, then copies of
// the first open sort under later weeks, as a teacher's packs would add.
void GrowSortingCatalogue(std::size_t count) {
    ApplicationModel::SetLevels();
    std::vector<BNF_Level>& levels = *ApplicationModel::BNF_Levels;
    // Copied out first: growing the catalogue moves its levels.
    const std::vector<std::string>* words = levels[4].OS_words;
    // A copy and not a reference, which would dangle as soon as push_back moved the levels. The
    // word list above is held by pointer, so all added levels share it.
    const std::string soundBaseUrl = levels[4].soundBaseUrl;
    // Weeks count up from 100. Growing 25 levels to 60 adds 35, weeks 100 to 134. If the catalogue
    // already has enough levels, nothing is added.
    for (int week = 100; levels.size() < count; ++week) {
        BNF_Level level(3, week);
        level.OS_words = words;
        // Each added level gets its own empty record of placed words, so playing one does not fill
        // another.
        level.OS_droppedWords.emplace();
        level.soundBaseUrl = soundBaseUrl;
        levels.push_back(std::move(level));
    }
}

TEST_F(ShellScenario, AChoiceOfManyWeeksShowsThemPageByPageAndOpensOnThePageOfTheWeekPlayed) {
    const std::filesystem::path folder = WS_SHELL_SCREENSHOT_DIR;
    const std::pair<int, int> sizes[] = {{2048, 1536}, {1334, 750}};
    for (const auto& [width, height] : sizes) {
        const std::string size = scenario::SizeName(width, height);
        SCOPED_TRACE(size);
        StopApp();
        // Done between StopApp and Start, so the app comes up with the large catalogue already in
        // place.
        GrowSortingCatalogue(60);
        Start(width, height);
        Run("tap SortingButton");
        ASSERT_EQ(Screen(), 2);
        // 25 buttons a page: the first page, its dots, and only a way onwards.
        EXPECT_TRUE(Shown("LevelButton1"));
        EXPECT_TRUE(Shown("LevelButton25"));
        EXPECT_FALSE(Shown("LevelButton26"));
        EXPECT_FALSE(Shown("PreviousPageButton"));
        EXPECT_TRUE(Shown("NextPageButton"));
        // 60 levels at 25 a page make pages of 25, 25 and 10, so there is a third dot and no
        // fourth.
        EXPECT_TRUE(Shown("PageDot3"));
        EXPECT_FALSE(Shown("PageDot4"));
        ExpectButtonsOnScreenAndApart(driver->GetEngine().GetScene(), width, height, "page 1 " + size);

        Run("tap NextPageButton");
        EXPECT_FALSE(Shown("LevelButton25"));
        EXPECT_TRUE(Shown("LevelButton26"));
        EXPECT_TRUE(Shown("PreviousPageButton"));
        Run("tap NextPageButton");
        // The last page holds the last ten, and there is no page after it.
        EXPECT_TRUE(Shown("LevelButton60"));
        EXPECT_FALSE(Shown("NextPageButton"));
        ExpectButtonsOnScreenAndApart(driver->GetEngine().GetScene(), width, height, "page 3 " + size);
        Shoot(folder / ("screen2_page3_" + size + ".png"));
        // Button 60 is index 59. The added levels begin at index 25 with week 100, so this one is
        // week 100 + 34.
        EXPECT_EQ(LookOf(Find("LevelButton60")).label, "Week 134");
        Run("tap PreviousPageButton");

        // A week of page 2 played: the choice opens again on page 2.
        Run("tap LevelButton30");
        EXPECT_EQ(Screen(), 5);
        // Button 30 is index 29, an added open sort, which is why screen 5 opened. The address is
        // compared to make sure that buttons on later pages are not counted from the start of
        // their page.
        EXPECT_EQ(ApplicationModel::BNF_CurrentLevel, &(*ApplicationModel::BNF_Levels)[29]);
        Run("tap HomeButton");
        Run("tap SortingButton");
        // Both checks are needed: the played week is in view, and the first page is not.
        EXPECT_TRUE(Shown("LevelButton30"));
        EXPECT_FALSE(Shown("LevelButton1"));
    }
}

TEST_F(ShellScenario, PageButtonsAnswerTheKeyboard) {
    // 30 levels make two pages, the second with the last five, so LevelButton30 can only be seen
    // after turning the page.
    GrowSortingCatalogue(30);
    Start();
    Run("load 2");
    // The page buttons are in the focus round, between the rows of level buttons.
    const auto focused = [] {
        return ws::EventSystem::Current()->Focus().GetFocused();
    };
    // Nothing may have the focus at first, so null is tested before the name. The limit of 40 ends
    // the loop if the button is never reached, and the assertions below then report it.
    for (int i = 0; i < 40 && !(focused() && focused()->GetName() == "NextPageButton"); ++i)
        Run("key Tab");
    ASSERT_NE(focused(), nullptr);
    ASSERT_EQ(focused()->GetName(), "NextPageButton");
    Run("key Enter");
    EXPECT_TRUE(Shown("LevelButton30"));
}
