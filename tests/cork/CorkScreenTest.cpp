// The open sort on the cork board as a child plays it: the app's real
// screens driven through the headless driver, with real pointer events on the
// virtual clock.

#include "AppScenario.h"

#include "Scripts/BNF_Level.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"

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
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const char* const MoveCue = "play Audio/General/QV_Word_Move_70";
const char* const InstructionsCue = "play Audio/General/QV_Open_Help_160";

bool IsPraise(const std::string& event) {
    return event.rfind("play Audio/General/QV_Open_Completed_180", 0) == 0;
}

class CorkScreen : public scenario::AppScenario {
protected:
    static void SetUpTestSuite() { KeepCrashReportsIn("ws-cork-screen-cache"); }

    void Start(int width = 2048, int height = 1536) { StartApp(WordStudyConfig(), 5, width, height); }

    // Opens the open sort of a week from the sorting level choice, as a child does.
    void OpenWeek(int week) {
        Run("load 2");
        // The button's label reads "    Week N" once the level is started.
        const auto& levels = *ApplicationModel::BNF_Levels;
        for (std::size_t i = 0; i < levels.size(); ++i)
            if (levels[i].weekNumber == week)
                Run("tap LevelButton" + std::to_string(i + 1));
        ASSERT_EQ(Screen(), 5) << Trace();
    }
    void LeaveAndReturn(int week) {
        Run("tap HomeButton");
        OpenWeek(week);
    }

    static BNF_Level& LevelOfWeek(int week) {
        for (BNF_Level& level : *ApplicationModel::BNF_Levels)
            if (level.weekNumber == week)
                return level;
        ADD_FAILURE() << "no sorting level for week " << week;
        std::abort();
    }
    static const std::vector<std::string>& WordsOf(int week) { return *LevelOfWeek(week).OS_words; }

    // Where the board shows some of its rows (sideways on a phone), scrolls
    // it as a child would until the object that `selector` names shows.
    void Reveal(const std::string& selector) {
        for (const char* button : {"BoardDownButton", "BoardUpButton"})
            for (int press = 0; press < 3 && !Select(selector) && Shown(button); ++press)
                Run(std::string("tap ") + button);
    }
    void Pin(const std::string& word, int boardCell) {
        const std::string cell = "BoardCell" + std::to_string(boardCell);
        Reveal("text:" + word);
        if (!Select(cell)) {
            // The word is pinned out of sight of the cell: it goes home first.
            SendHome(word);
            Reveal(cell);
        }
        Run("drag \"text:" + word + "\" " + cell);
    }
    void SendHome(const std::string& word) {
        Reveal("text:" + word);
        Run("drag \"text:" + word + "\" SendHomeCell");
    }
    void PinAll(int week) {
        const std::vector<std::string>& words = WordsOf(week);
        for (std::size_t i = 0; i < words.size(); ++i)
            Pin(words[i], static_cast<int>(i) + 1);
    }

    // The trace lines written since the last call, without their times and
    // without the crash-reporting start-up's line, which comes at its own time.
    std::vector<std::string> TakeEvents() {
        std::vector<std::string> events;
        for (std::size_t i = taken; i < trace.size(); ++i) {
            std::string event = trace[i].substr(trace[i].find(' ') + 1);
            if (event.rfind("log crash reporting", 0) != 0)
                events.push_back(std::move(event));
        }
        taken = trace.size();
        return events;
    }
    static bool Has(const std::vector<std::string>& events, const std::string& event) {
        return std::find(events.begin(), events.end(), event) != events.end();
    }
    static int Praises(const std::vector<std::string>& events) {
        return static_cast<int>(std::count_if(events.begin(), events.end(), IsPraise));
    }

    // The word tile showing the word, wherever it lies.
    ws::Object* TileOf(const std::string& word) {
        std::vector<DragAndDropItem*> items;
        for (std::size_t i = 0; i < driver->GetEngine().GetScene().GetRootCount(); ++i)
            driver->GetEngine().GetScene().GetRoot(i)->GetComponentsInChildren<DragAndDropItem>(
                items, ws::IncludeInactive::Yes);
        for (DragAndDropItem* item : items) {
            const auto* label = item->GetObject()->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes);
            if (label && label->text == word)
                return item->GetObject();
        }
        return nullptr;
    }
    // The name of the cell that holds the word's tile.
    std::string CellOf(const std::string& word) {
        const ws::Object* tile = TileOf(word);
        const DragAndDropCell* cell = tile ? tile->GetComponentInParent<DragAndDropCell>() : nullptr;
        return cell ? cell->GetObject()->GetName() : "";
    }
    // The tack picture the word shows, or "" while its tack is hidden.
    std::string TackOf(const std::string& word) {
        const ws::Object* tile = TileOf(word);
        const ws::Object* tack = tile ? tile->FindChild("Tack") : nullptr;
        const auto* image = tack ? tack->GetComponent<ws::Image>() : nullptr;
        return image && image->IsDrawn() ? image->sprite.name : "";
    }
    std::string SpriteOf(const std::string& name) {
        const ws::Object* object = Find(name);
        const auto* image = object ? object->GetComponent<ws::Image>() : nullptr;
        return image ? image->sprite.name : "";
    }
    float PencilAngle() { return Find("Pencil")->Transform().GetRotation(); }
};

TEST_F(CorkScreen, PinnedWordsDriveTheProgressAndAFullBoardBringsPraiseAfterItsDrop) {
    Start();
    OpenWeek(7);
    BNF_Level& level = LevelOfWeek(7);
    const std::vector<std::string>& words = WordsOf(7);
    EXPECT_TRUE(Has(TakeEvents(), InstructionsCue));
    EXPECT_TRUE(Shown("InstructionsLabel"));
    EXPECT_FALSE(Shown("RestartButton"));
    EXPECT_FALSE(Shown("CategoriesButton"));
    // The title and every copy of it that draws its outline.
    std::vector<ws::Text*> titles;
    Find("TitleHolder")->GetComponentsInChildren<ws::Text>(titles);
    ASSERT_FALSE(titles.empty());
    for (const ws::Text* title : titles)
        EXPECT_EQ(title->text, "Binnify! Week 7");

    Pin("too", 1);
    EXPECT_TRUE(Has(TakeEvents(), MoveCue));
    EXPECT_FALSE(Shown("InstructionsLabel"));
    EXPECT_EQ(level.progress, 1);
    EXPECT_EQ(CellOf("too"), "BoardCell1");

    for (std::size_t i = 1; i + 1 < words.size(); ++i)
        Pin(words[i], static_cast<int>(i) + 1);
    EXPECT_EQ(level.progress, 1);
    EXPECT_EQ(Praises(TakeEvents()), 0);
    EXPECT_FALSE(Shown("CategoriesButton"));

    // The sixteenth word: the praise comes after the drop's move cue.
    Pin(words.back(), 16);
    std::vector<std::string> events = TakeEvents();
    const auto move = std::find(events.begin(), events.end(), MoveCue);
    ASSERT_NE(move, events.end());
    EXPECT_EQ(std::count_if(move, events.end(), IsPraise), 1);
    EXPECT_EQ(level.progress, 2);
    EXPECT_EQ(level.OS_droppedWords->size(), 16u);
    EXPECT_TRUE(Shown("RestartButton"));
    EXPECT_TRUE(Shown("CategoriesButton"));

    // One word taken back: still complete, and pinning it again praises again.
    SendHome("too");
    EXPECT_EQ(level.progress, 2);
    EXPECT_EQ(CellOf("too"), "HomeCell1");
    EXPECT_EQ(TackOf("too"), "");
    EXPECT_TRUE(Shown("RestartButton"));
    EXPECT_TRUE(Shown("CategoriesButton"));
    EXPECT_FALSE(Shown("InstructionsLabel"));
    EXPECT_EQ(Praises(TakeEvents()), 0);
    Pin("too", 20);
    EXPECT_EQ(Praises(TakeEvents()), 1);

    // Every word taken back: not started, and the instructions show again.
    for (const std::string& word : words)
        SendHome(word);
    EXPECT_EQ(level.progress, 0);
    EXPECT_TRUE(level.OS_droppedWords->empty());
    EXPECT_TRUE(Shown("InstructionsLabel"));
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(CellOf(words[i]), "HomeCell" + std::to_string(i + 1)) << words[i];
}

TEST_F(CorkScreen, WordsMovedAndSwappedOnTheBoardComeBackWhereTheChildLeftThem) {
    Start();
    OpenWeek(7);
    BNF_Level& level = LevelOfWeek(7);
    Pin("too", 1);
    Pin("balloon", 2);
    Pin("cloud", 3);
    TakeEvents();

    // A move to an empty cell: the cue, no change of count or progress.
    Pin("too", 4);
    EXPECT_TRUE(Has(TakeEvents(), MoveCue));
    EXPECT_EQ(level.OS_droppedWords->size(), 3u);
    EXPECT_EQ(level.progress, 1);
    EXPECT_EQ(CellOf("too"), "BoardCell4");

    // A swap of two pinned words.
    Pin("balloon", 3);
    EXPECT_EQ(CellOf("balloon"), "BoardCell3");
    EXPECT_EQ(CellOf("cloud"), "BoardCell2");
    EXPECT_EQ(TackOf("balloon"), "Cork/GreenTack");
    EXPECT_EQ(TackOf("cloud"), "Cork/BlueTack");
    // A word dropped onto a pinned one from home does not push it off.
    Pin("new", 4);
    EXPECT_EQ(CellOf("new"), "HomeCell5");
    EXPECT_EQ(CellOf("too"), "BoardCell4");

    EXPECT_EQ(*level.OS_droppedWords,
              (OrderedMap<std::string, int>{{"too", 3}, {"balloon", 2}, {"cloud", 1}}));

    LeaveAndReturn(7);
    EXPECT_FALSE(Has(TakeEvents(), InstructionsCue));
    EXPECT_EQ(CellOf("too"), "BoardCell4");
    EXPECT_EQ(CellOf("balloon"), "BoardCell3");
    EXPECT_EQ(CellOf("cloud"), "BoardCell2");
    EXPECT_EQ(TackOf("too"), "Cork/OrangeTack");
    EXPECT_EQ(TackOf("balloon"), "Cork/GreenTack");
    EXPECT_EQ(TackOf("cloud"), "Cork/BlueTack");
    EXPECT_FALSE(Shown("InstructionsLabel"));
    EXPECT_EQ(level.progress, 1);
    // Every other word is at home, none lost.
    const std::vector<std::string>& words = WordsOf(7);
    for (std::size_t i = 0; i < words.size(); ++i) {
        if (!level.OS_droppedWords->contains(words[i])) {
            EXPECT_EQ(CellOf(words[i]), "HomeCell" + std::to_string(i + 1)) << words[i];
        }
    }
}

TEST_F(CorkScreen, ATouchedWordSpeaksOnceAndStillDrags) {
    Start();
    OpenWeek(7);
    TakeEvents();
    const std::string clip = "Audio/BNF/Week_7/QV_Open_W7_170_too";
    Run("tap \"text:too\"");
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"log " + clip, "play " + clip}));
    EXPECT_EQ(CellOf("too"), "HomeCell1");

    Pin("too", 1);
    EXPECT_EQ(TakeEvents(), (std::vector<std::string>{"log " + clip, "play " + clip, MoveCue}));
    EXPECT_EQ(CellOf("too"), "BoardCell1");
    // Dropped back onto its own cell, the word stays there with its tack.
    Pin("too", 1);
    EXPECT_EQ(CellOf("too"), "BoardCell1");
    EXPECT_EQ(TackOf("too"), "Cork/RedTack");
    EXPECT_EQ(*LevelOfWeek(7).OS_droppedWords, (OrderedMap<std::string, int>{{"too", 0}}));
}

TEST_F(CorkScreen, TheSceneDumpNamesTheTackOfEachPinnedWordAndNoneAtHome) {
    Start();
    OpenWeek(7);
    Pin("too", 1);
    Pin("balloon", 2);
    SendHome("balloon");
    TakeEvents();
    Run("dump scene");
    const std::vector<std::string> events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    const std::string& json = events[0];
    EXPECT_NE(json.find(R"("path":"BNF_CorkController/CorkBoard/BoardCell1/WordTile1/Tack","tag":"",)"
                        R"("sprite":"Cork/RedTack")"),
              std::string::npos)
        << json;
    // At home the tack is switched off: it is not on the screen, nor in the dump.
    EXPECT_NE(json.find(R"("path":"BNF_CorkController/HomeCells/HomeCell2/WordTile2",)"), std::string::npos)
        << json;
    EXPECT_EQ(json.find("HomeCell2/WordTile2/Tack"), std::string::npos) << json;
    EXPECT_NE(
        json.find(
            R"("name":"BoardCell3","path":"BNF_CorkController/CorkBoard/BoardCell3","tag":"GreenTack")"),
        std::string::npos)
        << json;
}

TEST_F(CorkScreen, EachBoardCellShowsTheTackOfItsColourAndHomeShowsNone) {
    Start();
    OpenWeek(8);
    const std::vector<std::string>& words = WordsOf(8);
    const char* const tacks[] = {"Cork/RedTack", "Cork/BlueTack", "Cork/GreenTack", "Cork/OrangeTack",
                                 "Cork/MagentaTack"};
    for (int cell = 1; cell <= 5; ++cell) {
        const std::string& word = words[static_cast<std::size_t>(cell) - 1];
        EXPECT_EQ(TackOf(word), "") << word;
        Pin(word, cell);
        EXPECT_EQ(TackOf(word), tacks[cell - 1]) << word;
        EXPECT_EQ(Find("BoardCell" + std::to_string(cell))->GetTag(), std::string(tacks[cell - 1]).substr(5))
            << cell;
    }
    // The colours repeat along the board, so that sixteen words show all five.
    EXPECT_EQ(Find("BoardCell6")->GetTag(), "RedTack");
    EXPECT_NE(Find("BoardCell20"), nullptr);
}

TEST_F(CorkScreen, ACompleteLevelReopensWithItsButtonsAndNoPraiseAndAFaultyRecordIsSkipped) {
    Start();
    OpenWeek(9);
    Run("tap HomeButton");
    BNF_Level& level = LevelOfWeek(9);
    const std::vector<std::string>& words = WordsOf(9);
    for (std::size_t i = 0; i < words.size(); ++i)
        (*level.OS_droppedWords)[words[i]] = static_cast<int>(20 - i);
    level.progress = 2;
    TakeEvents();
    OpenWeek(9);
    EXPECT_EQ(Praises(TakeEvents()), 0);
    EXPECT_TRUE(Shown("RestartButton"));
    EXPECT_TRUE(Shown("CategoriesButton"));
    EXPECT_FALSE(Shown("InstructionsLabel"));
    EXPECT_EQ(CellOf(words[0]), "BoardCell21");
    EXPECT_EQ(CellOf(words[15]), "BoardCell6");
    EXPECT_EQ(TackOf(words[15]), "Cork/RedTack");

    // A record that names a cell beyond the board or a word of no tile is
    // left off the board and out of the record; the rest is put back.
    Run("tap HomeButton");
    level.OS_droppedWords = OrderedMap<std::string, int>{
        {words[0], 0}, {"nosuchword", 1}, {words[1], 99}, {words[2], -1}, {words[3], 2}};
    level.progress = 1;
    TakeEvents();
    OpenWeek(9);
    const std::vector<std::string> events = TakeEvents();
    EXPECT_EQ(std::count_if(events.begin(), events.end(),
                            [](const std::string& e) { return e.rfind("log error: open sort:", 0) == 0; }),
              3);
    EXPECT_EQ(CellOf(words[0]), "BoardCell1");
    EXPECT_EQ(CellOf(words[1]), "HomeCell2");
    EXPECT_EQ(CellOf(words[2]), "HomeCell3");
    EXPECT_EQ(CellOf(words[3]), "BoardCell3");
    EXPECT_EQ(*level.OS_droppedWords, (OrderedMap<std::string, int>{{words[0], 0}, {words[3], 2}}));
    // The board still plays on to its end.
    for (std::size_t i = 0; i < words.size(); ++i)
        if (i != 0 && i != 3)
            Pin(words[i], static_cast<int>(i) + 4);
    EXPECT_EQ(level.progress, 2);
}

TEST_F(CorkScreen, OpenedWithNoOpenSortChosenItPlaysTheFirstOne) {
    Start();
    Run("load 2");
    Run("tap \"text:Week 3\"");
    Run("load 5");
    ASSERT_NE(ApplicationModel::BNF_CurrentLevel, nullptr);
    EXPECT_EQ(ApplicationModel::BNF_CurrentLevel->weekNumber, 7);
    EXPECT_EQ(CellOf("too"), "HomeCell1");
    Pin("too", 1);
    EXPECT_EQ(LevelOfWeek(7).progress, 1);
    EXPECT_EQ(LevelOfWeek(3).progress, 0);
}

TEST_F(CorkScreen, CategoriesLeadToTheGoodJobPopoverWithItsSwingingPencil) {
    Start();
    OpenWeek(7);
    PinAll(7);
    TakeEvents();

    Run("tap CategoriesButton");
    EXPECT_TRUE(Has(TakeEvents(), "play Audio/General/QV_Open_Categories_1_190"));
    EXPECT_TRUE(Shown("CategoriesPopover"));
    EXPECT_FALSE(Shown("NextButton"));
    const auto marks = [this] {
        std::string chosen;
        for (int k = 1; Find("Category" + std::to_string(k)); ++k)
            chosen += SpriteOf("Category" + std::to_string(k)) == "Cork/RadioButton_Selected" ? "x" : "-";
        return chosen;
    };
    EXPECT_EQ(marks(), "----");
    Run("tap Category2");
    EXPECT_TRUE(Shown("NextButton"));
    EXPECT_EQ(marks(), "-x--");
    Run("tap Category4");
    EXPECT_EQ(marks(), "---x");
    EXPECT_EQ(SpriteOf("Category2"), "Cork/RadioButton");

    Run("tap NextButton");
    EXPECT_TRUE(Has(TakeEvents(), "play Audio/General/QV_Open_Categories_2_200"));
    EXPECT_FALSE(Shown("CategoriesPopover"));
    EXPECT_TRUE(Shown("GoodJobPopover"));
    // Clockwise first to -10 degrees in half a second, then +10, then -10.
    Run("frames 1");
    EXPECT_LT(PencilAngle(), 0);
    Run("frames 29");
    EXPECT_NEAR(PencilAngle(), -10, 0.6);
    Run("frames 15");
    EXPECT_NEAR(PencilAngle(), 0, 1.5);
    Run("frames 15");
    EXPECT_NEAR(PencilAngle(), 10, 0.6);
    Run("frames 30");
    EXPECT_NEAR(PencilAngle(), -10, 0.6);
    Run("wait 10");
    EXPECT_LE(std::abs(PencilAngle()), 10.01f);

    Run("tap GoodJobCloseButton");
    EXPECT_FALSE(Shown("GoodJobPopover"));
}

// The categories popover has a way back: its cancel button (or Escape)
// closes it and changes nothing; the board's buttons and the navigation bar
// work again.
TEST_F(CorkScreen, TheCategoriesPopoverClosesByItsCancelButtonAndChangesNothing) {
    Start();
    OpenWeek(7);
    PinAll(7);
    const auto model = [this] {
        TakeEvents();
        Run("dump model");
        const std::vector<std::string> events = TakeEvents();
        return events.empty() ? std::string() : events.back();
    };
    const std::string before = model();
    Run("tap CategoriesButton");
    ASSERT_TRUE(Shown("CategoriesPopover"));
    Run("tap Category2");
    TakeEvents();
    Run("tap CategoriesCancelButton");
    for (const std::string& e : TakeEvents())
        EXPECT_NE(e.rfind("play ", 0), 0u) << "closing says nothing: " << e;
    EXPECT_FALSE(Shown("CategoriesPopover"));
    EXPECT_FALSE(Shown("GoodJobPopover"));
    EXPECT_TRUE(Shown("RestartButton"));
    EXPECT_TRUE(Shown("CategoriesButton"));
    EXPECT_EQ(model(), before);
    // Opened again it shows the choice as it was left; Escape closes it too.
    Run("tap CategoriesButton");
    EXPECT_EQ(SpriteOf("Category2"), "Cork/RadioButton_Selected");
    EXPECT_TRUE(Shown("NextButton"));
    Run("key Escape");
    EXPECT_FALSE(Shown("CategoriesPopover"));
    Run("tap HomeButton");
    Run("frames 1");
    EXPECT_EQ(driver->GetEngine().CurrentScreen(), 0);
}

TEST_F(CorkScreen, HelpFollowsTheProgressAndRestartEmptiesTheBoard) {
    Start();
    OpenWeek(7);
    BNF_Level& level = LevelOfWeek(7);
    TakeEvents();
    Run("tap HelpButton");
    EXPECT_TRUE(Has(TakeEvents(), InstructionsCue));
    PinAll(7);
    Run("tap HelpButton");
    EXPECT_TRUE(Has(TakeEvents(), "play Audio/General/QV_Help_Solved_50"));

    Run("tap RestartButton");
    EXPECT_TRUE(Has(TakeEvents(), "play Audio/General/QV_Restart_100"));
    EXPECT_TRUE(Shown("RestartPopover"));
    Run("tap RestartCancelButton");
    EXPECT_FALSE(Shown("RestartPopover"));
    EXPECT_EQ(level.progress, 2);

    Run("tap RestartButton");
    Run("tap RestartConfirmButton");
    const std::vector<std::string> events = TakeEvents();
    EXPECT_TRUE(Has(events, "scene 5"));
    EXPECT_FALSE(Has(events, InstructionsCue));
    EXPECT_EQ(level.progress, 0);
    EXPECT_TRUE(level.OS_droppedWords->empty());
    EXPECT_TRUE(Shown("InstructionsLabel"));
    EXPECT_FALSE(Shown("RestartButton"));
    const std::vector<std::string>& words = WordsOf(7);
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(CellOf(words[i]), "HomeCell" + std::to_string(i + 1)) << words[i];
}

TEST_F(CorkScreen, EveryOpenSortWeekPlaysToTheGoodJobPopoverWithItsWordsOnTheirCards) {
    Start();
    for (const BNF_Level& level : *ApplicationModel::BNF_Levels) {
        if (level.type != 3)
            continue;
        SCOPED_TRACE("week " + std::to_string(level.weekNumber));
        OpenWeek(level.weekNumber);
        for (const std::string& word : *level.OS_words) {
            const ws::Object* tile = TileOf(word);
            ASSERT_NE(tile, nullptr) << word;
            const auto* label = tile->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes);
            EXPECT_LE(label->GetPreferredWidth(), tile->Transform().GetSize().x - 24) << word;
            EXPECT_EQ(tile->GetComponent<DragAndDropItem>()->sound, level.soundBaseUrl + word);
        }
        PinAll(level.weekNumber);
        EXPECT_EQ(level.progress, 2);
        Run("tap CategoriesButton");
        Run("tap Category1");
        Run("tap NextButton");
        EXPECT_TRUE(Shown("GoodJobPopover"));
        Run("tap HomeButton");
    }
}

TEST_F(CorkScreen, RandomDragsAndVisitsKeepTheRecordAndTheBoardInStep) {
    Start();
    OpenWeek(12);
    BNF_Level& level = LevelOfWeek(12);
    const std::vector<std::string>& words = WordsOf(12);
    std::mt19937 random(2024);
    const auto pick = [&random](int count) {
        return std::uniform_int_distribution<int>(0, count - 1)(random);
    };
    for (int step = 0; step < 300; ++step) {
        const std::string& word = words[static_cast<std::size_t>(pick(16))];
        switch (pick(8)) {
        case 0:
            SendHome(word);
            break;
        case 1:
            Run("drag-to \"text:" + word + "\" " + std::to_string(pick(2048)) + " " +
                std::to_string(pick(1536)));
            break;
        case 2:
            if (pick(4) == 0)
                LeaveAndReturn(12);
            break;
        default:
            Pin(word, 1 + pick(21));
            break;
        }
        // Each word lies in the board cell its record names, or at home.
        SCOPED_TRACE("step " + std::to_string(step));
        for (std::size_t i = 0; i < words.size(); ++i) {
            const int* cell = level.OS_droppedWords->find(words[i]);
            ASSERT_EQ(CellOf(words[i]),
                      cell ? "BoardCell" + std::to_string(*cell + 1) : "HomeCell" + std::to_string(i + 1))
                << words[i];
        }
        const std::size_t pinned = level.OS_droppedWords->size();
        if (pinned == 0)
            ASSERT_EQ(level.progress, 0);
        else if (pinned == words.size())
            ASSERT_EQ(level.progress, 2);
        else
            ASSERT_GE(level.progress, 1);
    }
}

// Every button and word tile below `scope` lies wholly on the screen, is at
// least 140 design units across (upright on a tablet, where the board's
// seven rows and the tray's four share the height, the cards are 132 units
// high: 66 CSS px), and no two overlap. The navigation bar is the shell's
// and left out.
void ExpectButtonsFit(const ws::Scene& scene, const ws::Object* scope, int width, int height, double ratio,
                      const std::string& where) {
    ASSERT_NE(scope, nullptr) << where;
    const bool uprightTablet =
        ws::LayoutClassFor(width, height, static_cast<float>(ratio)) == ws::LayoutClass::PortraitTablet;
    scenario::ExpectTargetsFit(
        scene, width, height, where,
        [scope](const ws::Object& object) {
            if (!object.IsDescendantOf(scope) || object.GetParent()->GetName() == "NavigationBar")
                return false;
            return object.GetComponent<ws::Button>() || object.GetComponent<DragAndDropItem>();
        },
        uprightTablet ? 132.0f : 140.0f);
}

// A rotation mid-play: the pinned words keep their cells and tacks, a drag
// in progress sends its word home, and an open popover stays open.
TEST_F(CorkScreen, RotatingKeepsThePinnedWordsAndTheOpenPopover) {
    pixelRatio = 2;
    Start(750, 1334);
    OpenWeek(7);
    const std::vector<std::string>& words = WordsOf(7);
    for (int i = 0; i < 3; ++i)
        Pin(words[static_cast<std::size_t>(i)], i * 3 + 1);
    const std::string tack = TackOf(words[0]);
    ASSERT_FALSE(tack.empty());
    // A finger holds the fourth word over the board.
    const ws::Object* tile = TileOf(words[3]);
    ASSERT_NE(tile, nullptr);
    const ws::Vec2 from = tile->Transform().GetScreenRect().Center();
    ws::EventSystem& events = *ws::EventSystem::Current();
    events.InjectPress(0, from);
    Run("frames 1");
    events.InjectMove(0, from + ws::Vec2{0, 300});
    Run("frames 1");
    ASSERT_TRUE(events.IsDragging());

    Run("resize 1334 750");
    Run("wait 1");
    EXPECT_FALSE(events.IsDragging());
    EXPECT_EQ(CellOf(words[3]), "HomeCell4");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(CellOf(words[static_cast<std::size_t>(i)]), "BoardCell" + std::to_string(i * 3 + 1));
    EXPECT_EQ(TackOf(words[0]), tack);
    EXPECT_EQ(LevelOfWeek(7).OS_droppedWords->size(), 3u);
    // Each word still sits on its cell in the new layout.
    const ws::Rect cell = Find("BoardCell1")->Transform().GetScreenRect();
    EXPECT_NEAR(TileOf(words[0])->Transform().GetScreenRect().Center().x, cell.Center().x, 1);

    for (std::size_t i = 3; i < words.size(); ++i)
        Pin(words[i], static_cast<int>(i) + 5 > 21 ? static_cast<int>(i) - 15 : static_cast<int>(i) + 5);
    ASSERT_EQ(LevelOfWeek(7).OS_droppedWords->size(), words.size());
    Run("tap CategoriesButton");
    ASSERT_TRUE(Shown("CategoriesPopover"));
    Run("resize 750 1334");
    EXPECT_TRUE(Shown("CategoriesPopover"));
    Run("tap Category1");
    Run("tap NextButton");
    Run("wait 0.3");
    EXPECT_TRUE(Shown("GoodJobPopover"));
    // Turned mid-swing, the pencil's turn lands and the swinging goes on.
    Run("resize 1334 750");
    EXPECT_TRUE(Shown("GoodJobPopover"));
    EXPECT_NEAR(PencilAngle(), -10, 0.6);
    Run("wait 0.5");
    EXPECT_NEAR(PencilAngle(), 10, 0.6);
}

// Sideways on a phone the board shows four of its seven rows: its buttons
// scroll it by three rows, a word is pinned on a cell scrolled into view,
// the words out of sight stay pinned, and the board keeps its place
// through a rotation. Nothing scrolls while a word is dragged.
TEST_F(CorkScreen, SidewaysOnAPhoneTheBoardScrollsByItsButtonsAndKeepsItsPlace) {
    pixelRatio = 2;
    Start(1334, 750);
    OpenWeek(7);
    const std::vector<std::string>& words = WordsOf(7);
    const auto shownCells = [this] {
        std::string shown;
        for (int k = 1; k <= 21; ++k)
            shown += Shown("BoardCell" + std::to_string(k)) ? "x" : "-";
        return shown;
    };
    const std::string top = "xxxxxxxxxxxx---------";
    const std::string bottom = "---------xxxxxxxxxxxx";
    EXPECT_EQ(shownCells(), top);
    EXPECT_FALSE(Shown("BoardUpButton"));
    Pin(words[0], 1);

    // A word dragged onto the scroll button and let go there, while a
    // second finger taps the button: nothing scrolls, the word goes home.
    const ws::Vec2 from = Select("text:" + words[1])->Transform().GetScreenRect().Center();
    const ws::Vec2 down = Find("BoardDownButton")->Transform().GetScreenRect().Center();
    ws::EventSystem& events = *ws::EventSystem::Current();
    events.InjectPress(0, from);
    Run("frames 1");
    events.InjectMove(0, down);
    Run("frames 1");
    ASSERT_TRUE(events.IsDragging());
    events.InjectPress(1, down);
    Run("frames 1");
    events.InjectRelease(1, down);
    Run("frames 1");
    events.InjectRelease(0, down);
    Run("frames 2");
    EXPECT_EQ(shownCells(), top);
    EXPECT_EQ(CellOf(words[1]), "HomeCell2");

    TakeEvents();
    Run("tap BoardDownButton");
    EXPECT_EQ(shownCells(), bottom);
    EXPECT_TRUE(Shown("BoardUpButton"));
    EXPECT_FALSE(Shown("BoardDownButton"));
    EXPECT_EQ(Select("text:" + words[0]), nullptr);
    EXPECT_EQ(CellOf(words[0]), "BoardCell1");
    Run("drag \"text:" + words[1] + "\" BoardCell21");
    EXPECT_TRUE(Has(TakeEvents(), MoveCue));
    EXPECT_EQ(CellOf(words[1]), "BoardCell21");
    EXPECT_EQ(TackOf(words[1]), "Cork/RedTack");
    EXPECT_EQ(*LevelOfWeek(7).OS_droppedWords, (OrderedMap<std::string, int>{{words[0], 0}, {words[1], 20}}));

    // A word picked by a tap stays picked while the board scrolls, and a
    // tap places it on a cell brought into view.
    Run("tap \"text:" + words[2] + "\"");
    Run("tap BoardUpButton");
    EXPECT_EQ(shownCells(), top);
    ASSERT_NE(DragAndDropItem::pickedItem.Get(), nullptr);
    Run("tap BoardDownButton");
    Run("tap BoardCell18");
    Run("wait 1");
    EXPECT_EQ(CellOf(words[2]), "BoardCell18");
    EXPECT_EQ(DragAndDropItem::pickedItem.Get(), nullptr);

    // Upright the whole board shows; turned back, it is where it was.
    Run("resize 750 1334");
    EXPECT_EQ(shownCells(), std::string(21, 'x'));
    EXPECT_FALSE(Shown("BoardUpButton"));
    EXPECT_FALSE(Shown("BoardDownButton"));
    Run("resize 1334 750");
    EXPECT_EQ(shownCells(), bottom);
    EXPECT_EQ(CellOf(words[0]), "BoardCell1");

    // The scroll buttons take the focus and say what they do.
    TakeEvents();
    for (int k = 0; k < 40 && !(events.Focus().GetFocused() &&
                                events.Focus().GetFocused()->GetName() == "BoardUpButton");
         ++k)
        Run("key Tab");
    ASSERT_NE(events.Focus().GetFocused(), nullptr);
    EXPECT_EQ(events.Focus().GetFocused()->GetName(), "BoardUpButton");
    EXPECT_TRUE(Has(TakeEvents(), "play Audio/General/QV_Name_Up"));
    Run("key Enter");
    EXPECT_EQ(shownCells(), top);
    EXPECT_EQ(CellOf(words[0]), "BoardCell1");
    // At the top the focus is on the way back down.
    ASSERT_NE(events.Focus().GetFocused(), nullptr);
    EXPECT_EQ(events.Focus().GetFocused()->GetName(), "BoardDownButton");
    EXPECT_EQ(Select("BoardCell1/text:" + words[0]), Select("text:" + words[0]));
}

// A wider phone held sideways shows six words at home where a 16:9 one
// shows three, and a change of width within the class lays the tray out anew.
TEST_F(CorkScreen, AWiderPhoneSidewaysShowsMoreWordsAtHome) {
    pixelRatio = 3;
    Start(2340, 1080);
    OpenWeek(7);
    const auto wordsAtHome = [this] {
        int shown = 0;
        for (int k = 1; k <= 16; ++k)
            shown += Shown("HomeCell" + std::to_string(k)) ? 1 : 0;
        return shown;
    };
    EXPECT_EQ(wordsAtHome(), 6);
    Pin(WordsOf(7)[0], 1);
    EXPECT_EQ(wordsAtHome(), 6);
    Run("resize 1920 1080");
    EXPECT_EQ(wordsAtHome(), 3);
    EXPECT_EQ(CellOf(WordsOf(7)[0]), "BoardCell1");
}

// Words recorded on rows the phone's board does not show at first are put
// back there, and a record that gives two words one such cell still puts
// only the first back: the rows are hidden only once the words are back.
TEST_F(CorkScreen, SidewaysOnAPhoneWordsComeBackOnRowsOutOfSightAndNeverShareACell) {
    pixelRatio = 2;
    Start(1334, 750);
    const std::vector<std::string>& words = WordsOf(7);
    BNF_Level& level = LevelOfWeek(7);
    level.OS_droppedWords = OrderedMap<std::string, int>{{words[0], 20}, {words[1], 20}, {words[2], 0}};
    level.progress = 1;
    OpenWeek(7);
    EXPECT_FALSE(Shown("BoardCell21"));
    EXPECT_EQ(CellOf(words[0]), "BoardCell21");
    EXPECT_EQ(CellOf(words[1]), "HomeCell2");
    EXPECT_EQ(CellOf(words[2]), "BoardCell1");
    EXPECT_EQ(*level.OS_droppedWords, (OrderedMap<std::string, int>{{words[0], 20}, {words[2], 0}}));
    Run("tap BoardDownButton");
    EXPECT_EQ(Select("BoardCell21/text:" + words[0]), Select("text:" + words[0]));
    EXPECT_EQ(TackOf(words[0]), "Cork/RedTack");
}

TEST_F(CorkScreen, AWeekPlayedThroughTheDriverAtEveryShapeWithScreenshots) {
    const std::filesystem::path folder = WS_CORK_SCREENSHOT_DIR;
    // Sideways as before, at 21:9 and on phones, and upright on phones and tablets.
    const std::tuple<int, int, double> sizes[] = {{2048, 1536, 1}, {1334, 750, 1},  {2560, 1080, 1},
                                                  {1334, 750, 2},  {2340, 1080, 3}, {750, 1334, 2},
                                                  {1080, 2340, 3}, {1536, 2048, 2}, {768, 1024, 1}};
    for (const auto& [width, height, ratio] : sizes) {
        pixelRatio = ratio;
        const std::string size =
            scenario::SizeName(width, height) + "@" + std::to_string(static_cast<int>(ratio));
        SCOPED_TRACE(size);
        StopApp();
        Start(width, height);
        const ws::Scene& scene = driver->GetEngine().GetScene();
        const auto shoot = [&](const std::string& name) {
            Shoot(folder / ("cork_" + name + "_" + size + ".png"));
        };
        OpenWeek(7);
        const std::vector<std::string>& words = WordsOf(7);
        BNF_Level& level = LevelOfWeek(7);
        ExpectButtonsFit(scene, Find("BNF_CorkController"), width, height, ratio, "empty board " + size);
        shoot("empty");
        for (std::size_t i = 0; i < 8; ++i)
            Pin(words[i], static_cast<int>(i) * 2 + 1);
        shoot("half");
        // A word held over the board, then let go where it was picked up.
        const ws::Vec2 from = Select("HomeCells/text:" + words[8])->Transform().GetScreenRect().Center();
        const ws::Vec2 over = Find("CorkBoard")->Transform().GetScreenRect().Center();
        ws::EventSystem& events = *ws::EventSystem::Current();
        events.InjectPress(0, from);
        Run("frames 1");
        events.InjectMove(0, over);
        Run("frames 1");
        shoot("drag");
        events.InjectMove(0, from);
        Run("frames 1");
        events.InjectRelease(0, from);
        Run("frames 2");
        EXPECT_EQ(CellOf(words[8]), "HomeCell9");
        for (std::size_t i = 8; i < words.size(); ++i)
            Pin(words[i], static_cast<int>(i - 8) * 2 + 2);
        ExpectButtonsFit(scene, Find("BNF_CorkController"), width, height, ratio, "full board " + size);
        shoot("full");

        SendHome(words[4]);
        EXPECT_EQ(CellOf(words[4]), "HomeCell5");
        Pin(words[4], 21);
        LeaveAndReturn(7);
        EXPECT_EQ(CellOf(words[4]), "BoardCell21");
        EXPECT_EQ(level.OS_droppedWords->size(), 16u);
        EXPECT_EQ(level.progress, 2);

        Run("tap CategoriesButton");
        Run("tap Category3");
        ExpectButtonsFit(scene, Find("CategoriesPopover"), width, height, ratio, "categories " + size);
        shoot("categories");
        Run("tap NextButton");
        Run("wait 0.3");
        ExpectButtonsFit(scene, Find("GoodJobPopover"), width, height, ratio, "good job " + size);
        shoot("goodjob");
        Run("tap GoodJobCloseButton");
        Run("tap RestartButton");
        ExpectButtonsFit(scene, Find("RestartPopover"), width, height, ratio, "restart " + size);
        shoot("restart");
    }
}

} // namespace
