// A finished word in its window, the two endings on their timelines, the
// complete state, restart, help, and leaving the screen in the middle of
// anything.

#include "WordBuildingFixture.h"

#include "platform/ui/Image.h"

namespace wordbuilding {
namespace {

using Kind = ClipNames::LxcKind;

// The time of the first trace event that starts with `prefix`, or -1.
double TimeOf(const std::vector<TraceEvent>& events, const std::string& prefix) {
    // rfind with position 0 tests just the start of the text, so a prefix may leave off the end of
    // a clip name: "oneshot Audio/General/QV_LXC_Horn" also matches the clip
    // QV_LXC_Horn-Splash_67.
    for (const TraceEvent& e : events)
        if (e.what.rfind(prefix, 0) == 0)
            return e.time;
    // The tests compare with -1 to show that a sound was not played, so the value must stay one
    // that no expected time comes near.
    return -1;
}

// Opens the level at its third word, index 2, so that Window3 is the target: words count from 0
// and windows from 1. The checks then follow two moments counted from the last placed tile, the
// panel's departure and its rest.
TEST_F(WordBuildingTest, AFinishedWordFliesIntoItsWindowInItsColoursAndTheNextWordStarts) {
    Boot();
    // This is the shared record in the model, not a copy. It must be changed before Enter, because
    // the screen takes its starting word and windows from it.
    LXC_Level& level = (*ApplicationModel::LXC_Levels)[Week6];
    level.currentWord = level.words[2];
    level.progress = 1;
    Enter(Week6);
    ws::Object* window = Find("Window3");
    ASSERT_NE(window, nullptr);
    BuildCurrentWord();
    const double built = Now();
    const std::string word = Level().currentWord;
    WaitUntil(built + WordSeconds);
    // The build area empties and the panel sets off, in window 3's colours.
    EXPECT_EQ(Placed(), "");
    ws::Object* panel = Find("CorrectArea");
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->GetTag(), "CorrectArea");
    EXPECT_EQ(panel->GetComponentInChildren<ws::Text>()->text, word);
    EXPECT_EQ(panel->GetComponent<ws::Image>()->color, window->GetComponent<ws::Image>()->color);
    EXPECT_EQ(panel->GetComponentInChildren<ws::Text>()->color,
              window->GetComponentInChildren<ws::Text>()->color);
    // The level moves on to words[3] as the panel of words[2] departs, not when it lands. Progress
    // stays 1 because words are still left.
    EXPECT_EQ(Level().currentWord, Level().words[3]);
    EXPECT_EQ(Level().progress, 1);
    // Tiles are locked while the panel flies; the same check turns true once 1.5 seconds have
    // passed.
    EXPECT_FALSE(TilesDraggable());
    WaitUntil(built + WordSeconds + 1.5);
    // It rests over its window; a fresh panel waits hidden, and the child goes on.
    const ws::Vec3 at = panel->Transform().GetPosition();
    const ws::Vec3 windowAt = window->Transform().GetPosition();
    EXPECT_NEAR(at.x, windowAt.x, 0.01f);
    EXPECT_NEAR(at.y, windowAt.y, 0.01f);
    std::vector<ws::Object*> panels;
    // The search leaves out hidden objects, so the count of 1 is the landed panel. A count of 2
    // would mean that the panel for the next word shows too early.
    driver->GetEngine().GetScene().FindAllWithTag("CorrectArea", panels);
    EXPECT_EQ(panels.size(), 1u) << "the fresh panel is hidden";
    EXPECT_TRUE(TilesDraggable());
    EXPECT_TRUE(InfoLabelShown());
    // The play button pulses again.
    ws::Object* button = Find("PlayButton");
    // A button at rest would give the same scale in both samples, so a difference after a quarter
    // of a second is enough to show the pulse.
    const float before = button->Transform().localScale.x;
    Wait(0.25);
    EXPECT_NE(button->Transform().localScale.x, before);
}

// The row indexes the catalogue of levels, the screen is the scene number that row must open, and
// the name becomes the suffix of the test's name.
struct EndingCase {
    const char* name;
    std::size_t row;
    int screen;
};

class Ending : public WordBuildingTest, public ::testing::WithParamInterface<EndingCase> {};

// Starts on the last word so that one built word ends the level, then samples the screen around
// the computed end time. The sounds are checked last, from the trace gathered over the whole
// ending.
TEST_P(Ending, ThePlaneFliesOffAndPraiseFollowsAtTheirTimes) {
    const EndingCase& c = GetParam();
    Boot();
    SkipToLastWord(c.row);
    Enter(c.row);
    ASSERT_EQ(Screen(), c.screen);
    ws::Object* plane = Find("PlaneImage");
    ASSERT_NE(plane, nullptr);
    EXPECT_EQ(Find("GreatWorkImage"), nullptr);
    // Taken before the ending moves the plane, as both the wait on the spot and the final position
    // are measured from here.
    const ws::Vec3 planeStart = plane->Transform().GetPosition();
    // Throws away what was traced while the level opened, so that TimeOf finds the sounds of this
    // word and its ending.
    TakeEvents();
    BuildCurrentWord();
    const double t0 = Now();
    // The panel departs after WordSeconds and needs 1.5 seconds more; the level ends at that
    // moment, and the times below count from it.
    const double end = t0 + WordSeconds + 1.5;
    // Looking one frame early pins the change down: progress is still 1 and there is no restart
    // button, and at the end itself both have changed.
    WaitUntil(end - Frame);
    EXPECT_EQ(Level().progress, 1);
    EXPECT_EQ(Level().currentWord, Level().words.back());
    EXPECT_EQ(Find("RestartButton"), nullptr);
    WaitUntil(end);
    EXPECT_EQ(Level().progress, 2);
    EXPECT_NE(Find("RestartButton"), nullptr);
    EXPECT_EQ(Find("TilesArea"), nullptr);
    EXPECT_FALSE(PlayButtonEnabled());
    // The windows, the panels and the build area stay in the plane ending.
    EXPECT_NE(Find("WindowsArea"), nullptr);
    EXPECT_NE(Find("BuildArea"), nullptr);
    EXPECT_NE(Find("CorrectArea"), nullptr);

    // The plane stands still for the first two seconds of the ending, then flies for 0.8 of
    // PropellerSeconds. The extra frame below allows for the step on which the flight finishes.
    WaitUntil(end + 2);
    EXPECT_EQ(plane->Transform().GetPosition(), planeStart);
    WaitUntil(end + 2 + 0.8 * PropellerSeconds + Frame);
    // Screen pixels for one unit of a design 1536 high: a screen 1536 high gives 1, one 750 high
    // about 0.49. Sizes need this factor, while positions are already in pixels.
    const float sf = static_cast<float>(driver->GetEngine().ScreenHeight()) / 1536;
    const float width = static_cast<float>(driver->GetEngine().ScreenWidth());
    // The flight covers the screen's width plus the plane's own scaled width, which takes it out
    // of sight from wherever on the screen it started.
    EXPECT_NEAR(plane->Transform().GetPosition().x,
                planeStart.x - width - plane->Transform().GetSize().x * sf, 0.01f);
    const ws::Rect gone = plane->Transform().GetScreenRect();
    EXPECT_LE(gone.x + gone.w, 0.0f) << "the whole plane is beyond the left edge";
    Wait(3);

    const std::vector<TraceEvent> events = TakeEvents();
    // The word is spoken in the very step that places its last tile, hence the narrow tolerance.
    // The sounds of the ending hang on timers and may come a frame late, so they get one and a
    // half frames.
    EXPECT_NEAR(
        TimeOf(events, "play " + ClipNames::LxcClip(Level().weekNumber, Kind::Word, Level().currentWord)), t0,
        1e-3);
    EXPECT_NEAR(TimeOf(events, "oneshot Audio/General/QV_LXC_Propeller_63"), end, 1.5 * Frame);
    EXPECT_NEAR(TimeOf(events, "oneshot Audio/General/QV_LXC_Completed_68"), end + 0.6 * PropellerSeconds,
                1.5 * Frame);
    // The horn belongs to the harbour ending. The prefix stops before the rest of the clip's name
    // so that it would catch that clip.
    EXPECT_EQ(TimeOf(events, "oneshot Audio/General/QV_LXC_Horn"), -1);
    EXPECT_EQ(Find("GreatWorkImage"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(WordBuilding, Ending,
                         ::testing::Values(EndingCase{"TwelveWords", Week6, 3},
                                           EndingCase{"TwentyWords", Week14, 6}),
                         [](const auto& test) { return std::string(test.param.name); });

// A script's "load N" of a word-building screen with no week of its size
// chosen opens the first week of that size, says so in the log, and plays
// it to the end; a week of its size already chosen stays.
TEST_F(WordBuildingTest, LoadingAScreenWithoutAWeekOfItsSizeOpensTheFirstSuchWeek) {
    struct LoadCase {
        int screen;
        int words;
        std::optional<std::size_t> chosen; // catalogue row chosen before, if any
        std::size_t opens;
    };
    // Rows count from 0. The loop has no end check of its own, so the size asked for must occur in
    // LevelTypes.
    const auto firstOf = [](int words) {
        std::size_t row = 0;
        while (LXC_Data::LevelTypes[row] != words)
            ++row;
        return row;
    };
    // The first three cases have no week chosen, the next two have one of another size, and the
    // last has one that fits. For example, screen 7 needs 16 words but Week14 has 20, so the first
    // week of 16 opens instead.
    const LoadCase cases[] = {
        {3, 12, std::nullopt, firstOf(12)}, {7, 16, std::nullopt, firstOf(16)},
        {6, 20, std::nullopt, firstOf(20)}, {7, 16, Week14, firstOf(16)},
        {3, 12, Week8, firstOf(12)},        {6, 20, Week14, Week14},
    };
    Boot();
    for (const LoadCase& c : cases) {
        SCOPED_TRACE("load " + std::to_string(c.screen));
        ApplicationModel::LXC_CurrentLevel = c.chosen ? &(*ApplicationModel::LXC_Levels)[*c.chosen] : nullptr;
        TakeEvents();
        Run("load " + std::to_string(c.screen));
        Run("frames 1");
        ASSERT_EQ(Screen(), c.screen);
        ASSERT_NE(Controller(), nullptr);
        EXPECT_TRUE(Controller()->IsEnabled());
        // Compares addresses, so the current level must be the catalogue's own record and not a
        // copy of it.
        EXPECT_EQ(ApplicationModel::LXC_CurrentLevel, &(*ApplicationModel::LXC_Levels)[c.opens]);
        const std::string week = std::to_string(LXC_Data::WeekNumbers[c.opens]);
        ASSERT_NE(Controller()->title.Get(), nullptr);
        EXPECT_EQ(Controller()->title.Get()->text, "Lexicrane! Week " + week);
        bool logged = false;
        for (const TraceEvent& e : TakeEvents())
            logged = logged || e.what == "log word building: no week of " + std::to_string(c.words) +
                                             " words was chosen; week " + week + " opens";
        // An empty optional differs from any row, so a load without a choice expects the message.
        // With Week14 chosen and Week14 opened the two are equal, and the log must stay silent.
        EXPECT_EQ(logged, c.chosen != c.opens);
        // The two lookups together fix the number of windows: for 12 words Window12 exists and
        // Window13 does not.
        EXPECT_NE(Find("Window" + std::to_string(c.words)), nullptr);
        EXPECT_EQ(Find("Window" + std::to_string(c.words + 1)), nullptr);
        EXPECT_TRUE(TilesDraggable());
    }
    // The week opened so plays to its end.
    SkipToLastWord(Week8);
    ApplicationModel::LXC_CurrentLevel = &(*ApplicationModel::LXC_Levels)[Week14];
    Run("load 7");
    // Screen 7 has passed over the chosen Week14, so the progress prepared by SkipToLastWord must
    // be found in the record that opened, or the single word built next would not end the level.
    ASSERT_EQ(&Level(), &(*ApplicationModel::LXC_Levels)[Week8]);
    BuildCurrentWord();
    Wait(WordSeconds + 1.5 + 0.1);
    EXPECT_EQ(Level().progress, 2);
    EXPECT_NE(Find("RestartButton"), nullptr);
}

// Walks along the ending in order, with times counted from the level's end: ship and crane have
// arrived at 4 seconds, the praise picture appears at 5.5, the seal is up at 6.5, the splash at 7,
// and the praise is spoken at 8.5.
TEST_F(WordBuildingTest, TheHarbourEndingRunsItsSequenceAtItsTimes) {
    Boot();
    SkipToLastWord(Week8);
    Enter(Week8);
    ASSERT_EQ(Screen(), 7);
    EXPECT_EQ(Find("PlaneImage"), nullptr);
    ws::Object* ship = Find("ShipImage");
    ws::Object* crane = Find("CraneImage");
    ws::Object* seal = Find("SealImage");
    ws::Object* splash = Find("RightSplash2Image");
    ASSERT_TRUE(ship && crane && seal && splash && Find("WavesImage") && Find("DotsImage"));
    // Start values are read before the word is built, because the end of the ship's and the
    // crane's journey is checked as a multiple of them.
    const ws::Vec3 shipScale = ship->Transform().localScale;
    const ws::Vec3 craneStart = crane->Transform().GetPosition();
    const float sealX = seal->Transform().GetPosition().x;
    TakeEvents();
    BuildCurrentWord();
    const double end = Now() + WordSeconds + 1.5;
    WaitUntil(end);
    EXPECT_EQ(Level().progress, 2);
    // Unlike the plane ending, this one also clears away the windows, the build area and the
    // panels.
    for (const char* hidden : {"DotsImage", "WindowsArea", "BuildArea", "CorrectArea", "TilesArea"})
        EXPECT_EQ(Find(hidden), nullptr) << hidden;
    EXPECT_NE(Find("RestartButton"), nullptr);

    WaitUntil(end + 4);
    const float sf = static_cast<float>(driver->GetEngine().ScreenHeight()) / 1536;
    EXPECT_NEAR(ship->Transform().GetPosition().x, 27 * sf, 0.01f);
    EXPECT_NEAR(ship->Transform().GetPosition().y, 143 * sf, 0.01f);
    EXPECT_NEAR(ship->Transform().localScale.x, 0.4f * shipScale.x, 1e-4f);
    // The crane moves straight up to 1.7 times its starting height. Both sides are in pixels, so
    // no scale factor is needed here, unlike for the ship's mark, which is given in design units.
    EXPECT_NEAR(crane->Transform().GetPosition().y, 1.7f * craneStart.y, 0.01f);
    EXPECT_NEAR(crane->Transform().GetPosition().x, craneStart.x, 0.01f);
    EXPECT_NEAR(crane->Transform().localScale.x, 0.55f, 1e-4f);

    // One frame on either side of 5.5 seconds: the picture must be absent on the first and present
    // on the second.
    WaitUntil(end + 5.5 - Frame);
    EXPECT_EQ(Find("GreatWorkImage"), nullptr);
    WaitUntil(end + 5.5 + Frame);
    EXPECT_NE(Find("GreatWorkImage"), nullptr);
    WaitUntil(end + 6.5 + Frame);
    EXPECT_NEAR(seal->Transform().GetPosition().y, 0, 0.01f);
    EXPECT_NEAR(seal->Transform().GetPosition().x, sealX, 0.01f);
    // At 6.5 seconds the splash must still be more than a pixel below its mark at 70 design units,
    // which shows that it comes to rest after the seal.
    EXPECT_LT(splash->Transform().GetPosition().y, 70 * sf - 1);
    WaitUntil(end + 7 + Frame);
    EXPECT_NEAR(splash->Transform().GetPosition().y, 70 * sf, 0.01f);
    // Takes the clock past 9 seconds, so that the praise due at 8.5 is in the trace before it is
    // read.
    Wait(2);

    const std::vector<TraceEvent> events = TakeEvents();
    EXPECT_NEAR(TimeOf(events, "oneshot Audio/General/QV_LXC_Horn-Splash_67"), end, 1.5 * Frame);
    EXPECT_NEAR(TimeOf(events, "oneshot Audio/General/QV_LXC_Completed_68"), end + 8.5, 1.5 * Frame);
    EXPECT_EQ(TimeOf(events, "oneshot Audio/General/QV_LXC_Propeller"), -1);
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one from 0
// to 10 and one starting at 10 fail 10 < 10.
bool Overlap(const ws::Rect& a, const ws::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The restart button of the harbour covers no picture of the ending, at its
// start (the ship still waiting), at its end, and on a complete level opened
// again, at both screen shapes.
TEST_F(WordBuildingTest, TheHarbourRestartButtonCoversNoPictureOfTheEnding) {
    const char* pictures[] = {"ShipImage",         "CraneImage",       "SealImage",
                              "GreatWorkImage",    "LeftSplash1Image", "LeftSplash2Image",
                              "RightSplash1Image", "RightSplash2Image"};
    for (const auto& [width, height] : {std::pair{2048, 1536}, std::pair{1334, 750}}) {
        SCOPED_TRACE(scenario::SizeName(width, height));
        // The screen size is fixed at Boot, so the app is stopped before it starts in the next
        // shape.
        StopApp();
        Boot(width, height);
        SkipToLastWord(Week8);
        Enter(Week8);
        BuildCurrentWord();
        const double end = Now() + WordSeconds + 1.5;
        // Pictures that are not shown at the moment are skipped, which lets one list serve the
        // three moments. The restart button itself must exist each time.
        const auto expectUncovered = [&](const char* when) {
            ws::Object* restart = Find("RestartButton");
            ASSERT_NE(restart, nullptr) << when;
            const ws::Rect button = restart->Transform().GetScreenRect();
            for (const char* name : pictures) {
                if (ws::Object* picture = Find(name)) {
                    EXPECT_FALSE(Overlap(button, picture->Transform().GetScreenRect()))
                        << "the restart button covers " << name << " " << when;
                }
            }
        };
        WaitUntil(end);
        expectUncovered("as the ending starts");
        WaitUntil(end + 9);
        // Without this the loop would skip a missing praise picture and the check would pass
        // without having compared it.
        ASSERT_NE(Find("GreatWorkImage"), nullptr);
        expectUncovered("after the ending");
        Run("tap HomeButton");
        Enter(Week8);
        expectUncovered("on the complete level opened again");
    }
}

// A complete level looks complete: the play button shows its switched-off
// picture and the build area no longer asks for tiles, right after the last
// word and when the level is opened again.
TEST_F(WordBuildingTest, ACompleteLevelShowsItsPlayButtonOffAndNoDropHint) {
    const auto playLook = [this] {
        ws::Object* play = Find("PlayButton");
        const ws::Image* image = play ? play->GetComponent<ws::Image>() : nullptr;
        return image ? image->GetActiveSprite().name : std::string("<no play button>");
    };
    for (const std::size_t row : {Week6, Week8}) {
        SCOPED_TRACE("row " + std::to_string(row));
        StopApp();
        Boot();
        SkipToLastWord(row);
        Enter(row);
        EXPECT_EQ(playLook(), "Lexicrane/PlayButton");
        BuildCurrentWord();
        // The last panel's flight and the level's end fall due together.
        Wait(WordSeconds + 1.5 + 0.1);
        ASSERT_EQ(Level().progress, 2);
        EXPECT_FALSE(InfoLabelShown());
        // The harbour ending takes the build area away with its button.
        if (Level().type != 16) {
            EXPECT_EQ(playLook(), "Lexicrane/PlayButton_Off");
        }
        // Outlasts both endings, the harbour's last sound coming 8.5 seconds in, to show that no
        // late step brings the hint back.
        Wait(12);
        EXPECT_FALSE(InfoLabelShown());
        Run("tap HomeButton");
        Enter(row);
        EXPECT_FALSE(InfoLabelShown());
        EXPECT_EQ(playLook(), "Lexicrane/PlayButton_Off");
        EXPECT_FALSE(PlayButtonEnabled());
    }
}

// Checks that the finished state outlives the screen: it is read from the picture in the level
// choice, then from the level opened through that button.
TEST_F(WordBuildingTest, AFinishedLevelOpensCompleteAndTheChoiceShowsItSo) {
    Boot();
    SkipToLastWord(Week6);
    Enter(Week6);
    BuildCurrentWord();
    Wait(WordSeconds + 1.5 + 4);
    Run("tap HomeButton");
    Run("load 1");
    // The buttons of the level choice count from 1 and the catalogue rows from 0, so LevelButton1
    // stands for row 0.
    const ws::Object* choice = Find("LevelButton1");
    const ws::Image* picture = choice ? choice->GetComponent<ws::Image>() : nullptr;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite.name, "LevelChoice/LevelButton_Complete");
    TakeEvents();
    Run("tap LevelButton1");
    Run("frames 1");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{}) << "neither instructions nor an ending";
    EXPECT_EQ(Find("TilesArea"), nullptr);
    EXPECT_NE(Find("RestartButton"), nullptr);
    ws::Object* button = Find("PlayButton");
    EXPECT_FALSE(PlayButtonEnabled());
    Wait(0.3);
    // While a word is being built the scale has grown within a quarter of a second, so exactly 1
    // after 0.3 seconds means that no pulse runs.
    EXPECT_FLOAT_EQ(button->Transform().localScale.x, 1.0f) << "the play button is still";
    Run("tap PlayButton");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{});
    for (std::size_t i = 0; i < Level().words.size(); ++i)
        EXPECT_EQ(WindowText(i), Level().words[i]);
    // Gives a wrongly started ending time to be heard.
    Wait(8);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{});
}

TEST_F(WordBuildingTest, ComingBackResumesAtTheCurrentWordWithTheEarlierWordsInTheirWindows) {
    Boot();
    LXC_Level& level = (*ApplicationModel::LXC_Levels)[Week8];
    // A copy, because a reference would compare the list with itself and miss a reshuffle made on
    // opening.
    const std::vector<std::string> tiles = level.tileStrings;
    level.currentWord = level.words[3];
    level.progress = 1;
    Enter(Week8);
    // The current word is words[3], so indices 0 to 2 show their words, and window 4, whose word
    // is being built, is empty like those after it.
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(WindowText(i), i < 3 ? level.words[i] : "") << i;
    EXPECT_EQ(Find("Window17"), nullptr);
    EXPECT_EQ(Level().tileStrings, tiles) << "the tiles stay in their slots";
    // On the last word, not yet built, its window stays empty: the word is
    // not given away. Built, the level is complete and every window shows
    // its word.
    Run("tap HomeButton");
    level.currentWord = level.words.back();
    Enter(Week8);
    // The current word is now index 15, which leaves just the sixteenth window empty.
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(WindowText(i), i < 15 ? level.words[i] : "") << i;
    EXPECT_TRUE(TilesDraggable());
    BuildCurrentWord();
    Wait(WordSeconds + 1.5 + 0.1);
    ASSERT_EQ(level.progress, 2);
    Run("tap HomeButton");
    Enter(Week8);
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(WindowText(i), level.words[i]) << i;
}

TEST_F(WordBuildingTest, TilesFillTheSlotsInTheLevelsOrderAndSurplusSlotsLeave) {
    // Week 6 has 12 tiles; the 12-word screen has a slot for each tile of the largest set (17).
    Open(Week6);
    ws::Object* area = Find("TilesArea");
    std::vector<DragAndDropItem*> shown;
    area->GetComponentsInChildren<DragAndDropItem>(shown);
    ASSERT_EQ(shown.size(), Level().tileStrings.size());
    // Tile 0 must hang in TileSlot1, tile 1 in TileSlot2 and so on, which checks the order of the
    // texts and the slots together.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i]->GetObject()->GetComponentInChildren<ws::Text>()->text, Level().tileStrings[i]);
        EXPECT_EQ(shown[i]->GetObject()->GetParent()->GetName(), "TileSlot" + std::to_string(i + 1));
    }
    EXPECT_EQ(Find("TileSlot13"), nullptr);
    // The controller still lists 17 items although 12 are shown, so its list must not be taken for
    // the number of tiles in play.
    EXPECT_EQ(Controller()->items.size(), 17u);
}

// Follows the restart from a finished level: cancelling must leave the record untouched,
// confirming must renew it. The help clip, asked for before and after, shows which of the two
// states the screen believes it is in.
TEST_F(WordBuildingTest, RestartAsksFirstThenDrawsNewWordsAndTilesAndReopensQuietly) {
    Boot();
    SkipToLastWord(Week6);
    Enter(Week6);
    BuildCurrentWord();
    Wait(WordSeconds + 1.5 + 4);
    TakeEvents();
    Run("tap HelpButton");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"play Audio/General/QV_Help_Solved_50"});

    Run("tap RestartButton");
    ws::Object* popover = Find("RestartPopover");
    ASSERT_NE(popover, nullptr);
    ws::Object* parent = popover->GetParent();
    // Later children are drawn on top, so the popover must be the last child of its parent.
    EXPECT_EQ(parent->GetChild(parent->GetChildCount() - 1), popover) << "drawn over its siblings";
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"oneshot Audio/General/QV_Restart_100"});
    // Copied now, since a restart rewrites the list in the level itself.
    const std::vector<std::string> words = Level().words;
    Run("tap RestartCancelButton");
    EXPECT_EQ(Find("RestartPopover"), nullptr);
    EXPECT_EQ(Level().progress, 2);
    EXPECT_EQ(Level().words, words);

    const std::vector<std::string> tiles = Level().tileStrings;
    Run("tap RestartButton");
    // Drops the sound of the popover opening, so that the trace read next holds just what
    // confirming caused.
    TakeEvents();
    Run("tap RestartConfirmButton");
    Run("frames 1");
    const std::vector<TraceEvent> events = TakeEvents();
    EXPECT_NE(TimeOf(events, "scene 3"), -1);
    // The space in the prefix keeps it to spoken clips; "oneshot" sounds do not match.
    EXPECT_EQ(TimeOf(events, "play "), -1) << "the instructions are not spoken again";
    EXPECT_EQ(Level().progress, 0);
    EXPECT_NE(Level().words, words);
    EXPECT_EQ(Level().currentWord, Level().words[0]);
    EXPECT_NE(Level().tileStrings, tiles);
    // Sorting takes the order away: the tiles are the same ones, duplicates included, and have
    // merely changed places.
    std::vector<std::string> sortedOld = tiles, sortedNew = Level().tileStrings;
    std::sort(sortedOld.begin(), sortedOld.end());
    std::sort(sortedNew.begin(), sortedNew.end());
    EXPECT_EQ(sortedNew, sortedOld);
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_EQ(WindowText(i), "");
    EXPECT_NE(Find("TilesArea"), nullptr);
    EXPECT_EQ(Find("RestartButton"), nullptr);
    Run("tap HelpButton");
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{"play Audio/General/QV_LXC_Help_40"});
}

// Moments to leave the screen at, counted from the start of a word.
enum class Moment { MidHint, MidFlightBack, MidAutoFill, MidPanelFlight, MidLastPanelFlight, MidEnding };

// The flag is the state expected after coming back, not at the moment of leaving.
struct LeaveCase {
    const char* name;
    Moment moment;
    bool complete; // the level is complete on return
};

class Leaving : public WordBuildingTest, public ::testing::WithParamInterface<LeaveCase> {};

// Leaves at the given moment, waits on the start screen for anything left running, and returns.
// The level must then be finished or can be played on, with the interrupted word built anew.
TEST_P(Leaving, AtAnyMomentAndComingBackGivesAPlayableOrCompleteScreen) {
    const LeaveCase& c = GetParam();
    Boot();
    // These two moments exist only after the level's last word, so everything before it is
    // skipped.
    const bool lastWord = c.moment == Moment::MidLastPanelFlight || c.moment == Moment::MidEnding;
    if (lastWord)
        SkipToLastWord(Week6);
    Enter(Week6);
    const std::string word = Level().currentWord;
    switch (c.moment) {
    case Moment::MidHint:
        Drop(WrongTile());
        Wait(0.5);
        break;
    case Moment::MidFlightBack:
        Drop(WrongTile());
        Wait(1.7);
        break;
    case Moment::MidAutoFill:
        // The third wrong tile makes the game fill in the word itself. The first two waits of 2.6
        // seconds let the tile get home; the third ends 0.7 seconds after the filling begins.
        for (int i = 0; i < 3; ++i) {
            Drop(WrongTile());
            Wait(i < 2 ? 2.6 : SecondHintSeconds + 1.5 + 0.7);
        }
        ASSERT_GT(Find("TilesArea")->GetChildCount(), 0u);
        break;
    case Moment::MidPanelFlight:
    case Moment::MidLastPanelFlight:
        // The panel departs at WordSeconds and is done 1.5 seconds later, so 0.7 is in mid-flight.
        // On the last word progress is not yet 2 at that point, which is why that case comes back
        // unfinished.
        BuildCurrentWord();
        Wait(WordSeconds + 0.7);
        break;
    case Moment::MidEnding:
        BuildCurrentWord();
        // Three seconds into the ending the plane has been flying for one. Progress became 2 as
        // the ending began, so leaving now keeps the level complete.
        Wait(WordSeconds + 1.5 + 3);
        break;
    }
    Run("tap HomeButton");
    // The flag is static and outlives the screen. Left set by an interrupted flight, it would lock
    // the tiles of the next one.
    EXPECT_FALSE(DragAndDropItem::dragDisabled);
    Wait(12);
    EXPECT_EQ(Screen(), 0);
    TakeEvents();
    Enter(Week6);
    EXPECT_EQ(TakeSounds(), std::vector<std::string>{}) << "nothing of the old screen goes on";
    EXPECT_EQ(Find("FlyingTile"), nullptr);
    EXPECT_EQ(Level().progress == 2, c.complete);
    if (c.complete) {
        EXPECT_EQ(Find("TilesArea"), nullptr);
        EXPECT_NE(Find("RestartButton"), nullptr);
        return;
    }
    // Playing: the word to build is the one left unfinished, or the next one.
    if (c.moment == Moment::MidPanelFlight)
        EXPECT_EQ(Level().currentWord, Level().words[1]);
    else
        EXPECT_EQ(Level().currentWord, word);
    EXPECT_TRUE(TilesDraggable());
    EXPECT_TRUE(InfoLabelShown());
    EXPECT_EQ(Placed(), "");
    ws::Object* button = Find("PlayButton");
    Wait(0.25);
    EXPECT_GT(button->Transform().localScale.x, 1.05f) << "the play button pulses";
    BuildCurrentWord();
    // The level moves on only after WordSeconds, so right after the last tile the current word is
    // still the one just built.
    EXPECT_EQ(Placed(), Level().currentWord);
    if (lastWord) {
        Wait(WordSeconds + 1.5);
        EXPECT_EQ(Level().progress, 2) << "finishing the last word again completes the level";
    }
}

INSTANTIATE_TEST_SUITE_P(WordBuilding, Leaving,
                         ::testing::Values(LeaveCase{"MidHint", Moment::MidHint, false},
                                           LeaveCase{"MidFlightBack", Moment::MidFlightBack, false},
                                           LeaveCase{"MidAutoFill", Moment::MidAutoFill, false},
                                           LeaveCase{"MidPanelFlight", Moment::MidPanelFlight, false},
                                           LeaveCase{"MidLastPanelFlight", Moment::MidLastPanelFlight, false},
                                           LeaveCase{"MidEnding", Moment::MidEnding, true}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace wordbuilding
