// Every game played without a drag: by taps alone and by keys alone, each to
// its ending, with the same model and cues as the same level played by drags.

#include "PlayFixture.h"

#include "Scripts/AudioScript.h"
#include "Scripts/BNF_Level.h"
#include "Scripts/LXC_Level.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// The play helpers take a Gesture so that one sequence of moves can be made by drags or by taps
// and the two results compared. They are public because the tests are subclasses that take
// pointers to them through this class's name, which protected access would not allow.
class PlayWithoutDragging : public PlayFixture {
public:
    // Finds the jar from the level's own data: the word's label is looked up in CS_words, and the
    // label's place in CS_containerLabels, counted from one, gives the jar's name. A label at
    // index 1 gives "Jar2". A label absent from the list would give a number one past the last
    // jar.
    static std::string JarFor(int week, const std::string& word) {
        const BNF_Level& level = Sorting(week);
        const auto& labels = *level.CS_containerLabels;
        const auto at = std::find(labels.begin(), labels.end(), level.CS_words->at(word));
        return "Jar" + std::to_string(at - labels.begin() + 1);
    }

    // Week 3: a word into a jar that refuses it, then every word into its jar.
    void PlayClosedSort(Gesture gesture) {
        OpenSorting(3);
        Run("wait 4");
        const std::vector<std::string> words = Sorting(3).CS_words->Keys();
        // The first jar that is not the right one: "Jar2" when the word belongs in "Jar1",
        // otherwise "Jar1".
        const std::string wrong = JarFor(3, words[0]) == "Jar1" ? "Jar2" : "Jar1";
        // The refused word has to stay in the tray, because the loop below looks for it in
        // WordsContainer again.
        Move(gesture, "WordsContainer/text:" + words[0], wrong);
        Run("wait 2");
        for (const std::string& word : words) {
            Move(gesture, "WordsContainer/text:" + word, JarFor(3, word));
            Run("wait 1");
        }
        Run("wait 10");
    }

    // Dereferences the current level, so a word-building level must have been opened first.
    LXC_Level& Building() { return *ApplicationModel::LXC_CurrentLevel; }
    // Judges by the first tile only. A missing area or an area without tiles counts as not ready,
    // so this can be polled while the screen is still being filled.
    bool TilesReady() {
        ws::Object* area = Find("TilesArea");
        std::vector<DragAndDropItem*> tiles;
        if (area)
            area->GetComponentsInChildren<DragAndDropItem>(tiles);
        return !tiles.empty() && tiles.front()->CanBePicked();
    }
    // Polls every quarter of a virtual second, at most 400 times, which is 100 seconds. It gives
    // up without a failure of its own; the move that follows then shows the trouble.
    void WaitForTiles() {
        for (int i = 0; i < 400 && !TilesReady(); ++i)
            Run("wait 0.25");
    }

    // Week 6: the first word gets a wrong tile three times and is filled in;
    // every other word is built tile by tile; then the ending plays.
    void PlayWordBuilding(Gesture gesture) {
        Run("load 1");
        Run("tap LevelButton1");
        ASSERT_EQ(Screen(), 3);
        // Progress 2 means the level is finished. The limit of twelve words keeps a level that
        // does not advance from looping forever.
        for (int word = 0; word < 12 && Building().progress != 2; ++word) {
            WaitForTiles();
            // A copy taken before the moves, so the loop over it does not depend on the level
            // going on to its next word.
            const std::vector<std::string> tiles = Building().GetTilesForCurrentWord();
            if (word == 0) {
                // A wrong tile is the first of the level's tiles that the current word does not
                // use. The assertion below guards the dereference, since a word could use them
                // all.
                const auto wrong = std::find_if(
                    Building().tileStrings.begin(), Building().tileStrings.end(), [&](const std::string& t) {
                        return std::find(tiles.begin(), tiles.end(), t) == tiles.end();
                    });
                ASSERT_NE(wrong, Building().tileStrings.end());
                for (int i = 0; i < 3; ++i) {
                    // Waits before each attempt, since a refused tile may leave the tiles
                    // unpickable for a while.
                    WaitForTiles();
                    Move(gesture, "TilesArea/text:" + *wrong, "DroppableCell");
                }
                // The game fills the word in after the third mistake, so no correct tile is placed
                // here. The next pass waits for tiles again and reads the next word.
                continue;
            }
            for (const std::string& tile : tiles) {
                Move(gesture, "TilesArea/text:" + tile, "DroppableCell");
                Run("wait 0.2");
            }
        }
        Run("wait 30");
    }

    // Week 7: two words pinned, one moved on the board, one taken back home
    // (onto its empty home cell, the tray beneath), then the board filled.
    void PlayCork(Gesture gesture) {
        OpenSorting(7);
        Run("wait 6");
        const std::vector<std::string> words = *Sorting(7).OS_words;
        std::map<std::string, std::string> home;
        for (const std::string& word : words) {
            // The home cell is two levels above the object the selector finds. Its name is noted
            // before the first move, while every word still lies under HomeCells; later moves
            // select by text alone, because a word may then be on the board.
            const ws::Object* label = Select("HomeCells/text:" + word);
            ASSERT_TRUE(label && label->GetParent() && label->GetParent()->GetParent());
            home[word] = label->GetParent()->GetParent()->GetName();
        }
        Move(gesture, "text:" + words[0], "BoardCell1");
        Move(gesture, "text:" + words[1], "BoardCell2");
        Run("wait 1");
        // Leaves cells 1 and 2 empty and cell 3 taken by the first word, which is the state the
        // filling loop below starts from.
        Move(gesture, "text:" + words[0], "BoardCell3");
        Move(gesture, "text:" + words[1], home[words[1]]);
        Run("wait 1");
        int cell = 1;
        // Starts at the second word, because the first is already pinned in cell 3, and skips that
        // cell: words 1, 2, 3 and 4 by index go to cells 1, 2, 4 and 5.
        for (std::size_t i = 1; i < words.size(); ++i, ++cell) {
            if (cell == 3)
                ++cell;
            Move(gesture, "text:" + words[i], "BoardCell" + std::to_string(cell));
        }
        Run("wait 12");
    }

    // Matches a part of a cue, so a caller need not know the whole clip path. The list may be a
    // full play's cues or just the last line of the trace.
    static bool Heard(const std::vector<std::string>& cues, const std::string& part) {
        return std::any_of(cues.begin(), cues.end(),
                           [&](const std::string& cue) { return cue.find(part) != std::string::npos; });
    }
};

// Plays each game twice from a fresh start with the same seed, first by drags and then by taps.
// The cues are compared without their times, because the two gestures need not take equally long.
TEST_F(PlayWithoutDragging, EveryGamePlayedByTapsEndsWithTheModelAndCuesOfDrags) {
    struct Game {
        const char* name;
        void (PlayWithoutDragging::*play)(Gesture);
        // A function rather than a value, because each Start resets the model; it has to be read
        // after the play it judges.
        std::function<int()> progress;
        // A cue the play must have brought: a refusal, a hint, the ending.
        std::vector<std::string> cues;
    };
    const std::vector<Game> games = {
        {"closed sort",
         &PlayWithoutDragging::PlayClosedSort,
         [] { return Sorting(3).progress; },
         {"W3_Wrong_Answer", "Closed_Confetti"}},
        {"word building",
         &PlayWithoutDragging::PlayWordBuilding,
         [] { return ApplicationModel::LXC_CurrentLevel->progress; },
         {"_WA1_", "_WA2_", "LXC_Completed"}},
        {"cork board",
         &PlayWithoutDragging::PlayCork,
         [] { return Sorting(7).progress; },
         {"Open_Completed"}},
    };
    for (const Game& game : games) {
        SCOPED_TRACE(game.name);
        Start();
        (this->*game.play)(Gesture::Drag);
        // Saved before the second Start, which clears the trace and replaces the driver.
        const std::string draggedModel = Model();
        const std::vector<std::string> draggedCues = Cues();
        EXPECT_EQ(game.progress(), 2) << AllTrace();

        Start();
        (this->*game.play)(Gesture::Taps);
        EXPECT_EQ(game.progress(), 2) << AllTrace();
        EXPECT_EQ(Model(), draggedModel);
        EXPECT_EQ(Cues(), draggedCues);
        // Equal cues alone would also pass if both plays had missed the refusal or the ending, so
        // the expected ones are looked for by name.
        for (const std::string& cue : game.cues)
            EXPECT_TRUE(Heard(Cues(), cue)) << cue << "\n" << AllTrace();
        EXPECT_EQ(Picked(), nullptr);
    }
}

TEST_F(PlayWithoutDragging, AClosedSortPlayedByKeysAloneFromTheHomeScreenEnds) {
    Start();
    TabToName("SortingButton");
    Run("key Enter");
    Run("wait 1");
    // The button's number comes from the level's position in the list, not from its week.
    TabToName("LevelButton" + std::to_string(SortingButton(3)));
    Run("key Space");
    Run("wait 4");
    ASSERT_EQ(Screen(), 4);
    for (const std::string& word : Sorting(3).CS_words->Keys()) {
        TabToLabel(word);
        Run("key Enter");
        ASSERT_NE(Picked(), nullptr);
        EXPECT_EQ(LabelOf(PickedObject()), word);
        // The key speaks the word as a touch does.
        EXPECT_TRUE(Heard({trace.back()}, "_" + word)) << AllTrace();
        const std::string jar = JarFor(3, word);
        // The focus stop is a child of the jar, so the parent's name is compared.
        TabTo([&](const ws::Object& o) { return o.GetParent() && o.GetParent()->GetName() == jar; }, jar);
        Run("key Space");
        // The pick ends as soon as a target is chosen, before the tile has landed; the wait
        // afterwards gives it time to arrive.
        EXPECT_EQ(Picked(), nullptr);
        Run("wait 1");
    }
    EXPECT_EQ(Sorting(3).progress, 2);
    EXPECT_TRUE(Heard(Cues(), "Closed_Confetti"));
}

TEST_F(PlayWithoutDragging, APickIsPutDownByATapOnItOnEmptySpaceOnAButtonAndByEscape) {
    Start();
    OpenSorting(3);
    Run("wait 4");
    const std::vector<std::string> words = Sorting(3).CS_words->Keys();
    // The same selector serves for each pick, because putting a tile down leaves it in the tray.
    const std::string tile = "WordsContainer/text:" + words[0];
    Run("tap \"" + tile + "\"");
    ASSERT_NE(Picked(), nullptr);
    EXPECT_TRUE(Heard({trace.back()}, "_" + words[0]));
    Run("tap \"" + tile + "\"");
    EXPECT_EQ(Picked(), nullptr);

    // Empty space: the shelf under the jars, left of the first.
    Run("tap \"" + tile + "\"");
    Run("tap-at 20 20");
    EXPECT_EQ(Picked(), nullptr);

    Run("tap \"" + tile + "\"");
    Run("key Escape");
    EXPECT_EQ(Picked(), nullptr);

    // Another tile in the tray takes the pick over.
    Run("tap \"" + tile + "\"");
    Run("tap \"WordsContainer/text:" + words[1] + "\"");
    ASSERT_NE(Picked(), nullptr);
    EXPECT_EQ(LabelOf(PickedObject()), words[1]);

    // The tap must do two things: put the tile down and still press the button. The grown trace
    // shows the second.
    const std::size_t before = trace.size();
    Run("tap HelpButton");
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_GT(trace.size(), before) << "the help button still speaks";
    // None of the ways of putting down so far may have counted as sorting the word.
    EXPECT_TRUE(Sorting(3).CS_pickedWords->empty());

    // Picked, then home: the screen goes and nothing stays picked.
    Run("tap \"" + tile + "\"");
    Run("tap HomeButton");
    Run("wait 1");
    EXPECT_EQ(Screen(), 0);
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_TRUE(Sorting(3).CS_pickedWords->empty());
    EXPECT_EQ(DragAndDropItem::draggedItem.Get(), nullptr);
}

TEST_F(PlayWithoutDragging, ADragEndsAPickAndATapThatMovesPastTheThresholdIsADrag) {
    Start();
    OpenSorting(3);
    Run("wait 4");
    const std::vector<std::string> words = Sorting(3).CS_words->Keys();
    Run("tap \"WordsContainer/text:" + words[0] + "\"");
    ASSERT_NE(Picked(), nullptr);
    Run("drag \"WordsContainer/text:" + words[1] + "\" " + JarFor(3, words[1]));
    EXPECT_EQ(Picked(), nullptr);
    // Only the dragged word is sorted; the word picked before it has not moved along with it.
    EXPECT_EQ(*Sorting(3).CS_pickedWords, std::vector<std::string>{words[1]});

    // A press that moves a little past the threshold and back picks nothing.
    const ws::Object* tile = Select("WordsContainer/text:" + words[0]);
    ASSERT_NE(tile, nullptr);
    const ws::Vec2 at = tile->Transform().GetScreenRect().Center();
    auto& events = *ws::EventSystem::Current();
    events.InjectPress(1, at);
    Run("frames 1");
    // Goes two units beyond the threshold and then returns, so the release comes at the very point
    // of the press. Only the movement in between tells this from a tap.
    events.InjectMove(1, {at.x + events.DragThreshold() + 2, at.y});
    Run("frames 1");
    events.InjectMove(1, at);
    Run("frames 1");
    events.InjectRelease(1, at);
    Run("frames 1");
    EXPECT_EQ(Picked(), nullptr);
    EXPECT_EQ(DragAndDropItem::draggedItem.Get(), nullptr);
}

TEST_F(PlayWithoutDragging, APlacedTileFliesToItsTargetAndThePressThatComesMeanwhileLandsIt) {
    Start();
    OpenSorting(3);
    Run("wait 4");
    const std::vector<std::string> words = Sorting(3).CS_words->Keys();
    // A reference to the level's live list, so the later checks see words as they land.
    const std::vector<std::string>& sorted = *Sorting(3).CS_pickedWords;
    const ws::Object* tile = Select("WordsContainer/text:" + words[0]);
    ASSERT_NE(tile, nullptr);
    // Measured before the taps, as the starting point the flight is compared with.
    const ws::Vec2 from = tile->Transform().GetScreenRect().Center();

    Run("tap \"WordsContainer/text:" + words[0] + "\"");
    // Uses plain taps instead of Move, whose ten extra frames would let the tile arrive before it
    // can be observed.
    Run("tap " + JarFor(3, words[0]));
    // On its way: a look-alike flies, no drag is in progress yet and nothing is sorted.
    const ws::Object* icon = Find("FlyingTile");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(DragAndDropItem::draggedItem.Get(), nullptr);
    const ws::Object* jar = Select(JarFor(3, words[0]));
    ASSERT_NE(jar, nullptr);
    const ws::Vec2 to = jar->Transform().GetScreenRect().Center();
    const auto distance = [](ws::Vec2 a, ws::Vec2 b) {
        return std::hypot(a.x - b.x, a.y - b.y);
    };
    const ws::Vec3 position = icon->Transform().GetPosition();
    const ws::Vec2 now{position.x, position.y};
    // Nearer to the jar than at the start yet more than one unit away, so the tile is neither
    // waiting nor already there.
    EXPECT_LT(distance(now, to), distance(from, to));
    EXPECT_GT(distance(now, to), 1.0f);
    EXPECT_TRUE(sorted.empty());
    // Takes a picture in mid-flight only when the configuration provides a screenshot function.
    // The four extra frames do not disturb the check below, which waits for the landing either
    // way.
    if (WordStudyConfig().screenshot) {
        const std::filesystem::path folder = WS_TAPS_SCREENSHOT_DIR;
        std::filesystem::create_directories(folder);
        Run("frames 4");
        Run("screenshot \"" + (folder / "flight_4_2048x1536.png").string() + "\"");
    }
    Run("wait 0.3");
    EXPECT_EQ(sorted, std::vector<std::string>{words[0]});
    EXPECT_EQ(Find("FlyingTile"), nullptr);

    // The next word picked at once lands the one still flying.
    Run("tap \"WordsContainer/text:" + words[1] + "\"");
    Run("tap " + JarFor(3, words[1]));
    ASSERT_NE(Find("FlyingTile"), nullptr);
    Run("tap \"WordsContainer/text:" + words[2] + "\"");
    // No wait comes before this check, so it is the press itself that landed the second word,
    // while also picking the third.
    EXPECT_EQ(sorted.size(), 2u);
    EXPECT_EQ(LabelOf(PickedObject()), words[2]);
}

TEST_F(PlayWithoutDragging, EscapeClosesAnOpenPopover) {
    Start();
    Run("tap InfoButton");
    ASSERT_NE(Find("InfoPopover"), nullptr);
    // Under the popover only its own button takes the focus.
    Run("key Tab");
    ASSERT_NE(Focus().GetFocused(), nullptr);
    EXPECT_EQ(Focus().GetFocused()->GetName(), "InfoDismissButton");
    // A second Tab comes round to the same button, which shows that the focus cannot reach the
    // screen beneath.
    Run("key Tab");
    EXPECT_EQ(Focus().GetFocused()->GetName(), "InfoDismissButton");
    Run("key Escape");
    EXPECT_EQ(Find("InfoPopover"), nullptr);
    // Escape is used up by the popover and does not also leave the screen.
    EXPECT_EQ(Screen(), 0);
}

TEST_F(PlayWithoutDragging, ScanningWaitsForTheHelpThenStepsEveryIntervalAndASwitchActs) {
    constexpr double Interval = 1.5;
    Start(2048, 1536, Interval);
    OpenSorting(3);
    const double opened = Now();
    // Steps one frame at a time so that the moment of the first focus is known to a frame. The
    // limit of 60 virtual seconds ends the loop if no focus comes.
    while (!Focus().GetFocused() && Now() < opened + 60)
        Run("frames 1");
    ASSERT_NE(Focus().GetFocused(), nullptr);
    const double first = Now();
    // The screen's help was said in full first; the focus then says its
    // object's name.
    EXPECT_GE(first, opened + Interval - 1e-6);
    EXPECT_GE(first, opened + AudioScript::ClipLength("Audio/General/QV_Help_Closed_Spelling_120") - 1e-6);
    // With an interval of 1.5 seconds, a focus later than 2.5 can only be explained by waiting for
    // the help.
    EXPECT_GT(first, opened + 2.5) << "the help is longer than one interval";
    EXPECT_NE(trace.back().find("play Audio/General/QV_Name_"), std::string::npos) << trace.back();

    // Then one step an interval, in reading order, until a word tile.
    const ws::Object* previous = Focus().GetFocused();
    // At 60 frames a second the interval is 90 frames: 89 must leave the focus where it is and the
    // next one must move it.
    Run("frames " + std::to_string(static_cast<int>(Interval * 60) - 1));
    EXPECT_EQ(Focus().GetFocused(), previous);
    Run("frames 1");
    EXPECT_NE(Focus().GetFocused(), previous);
    // Waits one interval per step, up to twenty steps, until the scan reaches a word tile; the
    // assertion below catches a scan that found none.
    for (int i = 0; i < 20 && !Focus().GetFocused()->GetComponent<DragAndDropItem>(); ++i)
        Run("wait " + std::to_string(Interval));
    const ws::Object* tile = Focus().GetFocused();
    ASSERT_NE(tile->GetComponent<DragAndDropItem>(), nullptr);

    // The switch picks it; it says its word, and the scan waits for it.
    Run("key Space");
    ASSERT_NE(Picked(), nullptr);
    EXPECT_EQ(PickedObject(), tile);
    EXPECT_GT(AudioScript::SecondsUntilQuiet(), 0);
}

} // namespace
