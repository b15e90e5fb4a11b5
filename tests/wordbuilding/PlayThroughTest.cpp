// One level of each screen played from the level choice to its ending, at
// both screen shapes, with screenshots of every stage written to the build
// folder.

#include "WordBuildingFixture.h"

#include "platform/ui/LayerOrder.h"

namespace wordbuilding {
namespace {

// The size is that of the screen in pixels; rows that leave out the pixel ratio run with 1.
struct PlayCase {
    const char* name;
    std::size_t row;
    int screen;
    int width;
    int height;
    double pixelRatio = 1;
};

class PlayThrough : public WordBuildingTest, public ::testing::WithParamInterface<PlayCase> {
protected:
    // Screen, stage and size make up the file name, as in "screen3_playing_" followed by the size.
    // Two shots with the same stage in one case would overwrite each other.
    void Shoot(const std::string& stage) {
        const PlayCase& c = GetParam();
        const std::filesystem::path folder = WS_WORDBUILDING_SCREENSHOT_DIR;
        AppScenario::Shoot(folder / ("screen" + std::to_string(c.screen) + "_" + stage + "_" +
                                     scenario::SizeName(c.width, c.height) + ".png"));
    }

    // Every button and tile lies wholly on the screen, is at least 140
    // design units across and overlaps no other.
    void ExpectTargetsFit(const std::string& where) {
        const PlayCase& c = GetParam();
        scenario::ExpectTargetsFit(driver->GetEngine().GetScene(), c.width, c.height, where,
                                   [](const ws::Object& object) {
                                       // Targets are the buttons and the tiles still in their
                                       // slots. A tile placed in the build area has another parent
                                       // and is left out of the size and overlap checks.
                                       return object.GetComponent<ws::Button>() ||
                                              (object.GetComponent<DragAndDropItem>() && object.GetParent() &&
                                               object.GetParent()->GetName().rfind("TileSlot", 0) == 0);
                                   });
    }
};

// The first word shows a wrong tile going home, the second is filled in by the game, and the rest
// are built directly, so one run passes through the main stages before the ending.
TEST_P(PlayThrough, EveryWordToTheEndingAndTheLevelChoiceShowsItComplete) {
    const PlayCase& c = GetParam();
    // Must be set before Open, which starts the app with it.
    pixelRatio = c.pixelRatio;
    Open(c.row, c.width, c.height);
    ASSERT_EQ(Screen(), c.screen);
    ExpectTargetsFit("playing");
    const bool harbour = Level().type == 16;
    const std::size_t words = Level().words.size();
    for (std::size_t w = 0; w < words; ++w) {
        SCOPED_TRACE("word " + std::to_string(w + 1) + " " + Level().currentWord);
        const std::vector<std::string> tiles = Tiles();
        // The pauses after the wrong tile add up to 2.8 seconds, enough for it to get home before
        // the remaining tiles are dropped. The loop starts at 1 because tile 0 is already placed.
        if (w == 0) {
            Drop(tiles[0]);
            Shoot("playing");
            Drop(WrongTile());
            Wait(0.5);
            Shoot("wrong_tile");
            Wait(0.8);
            Shoot("wrong_tile_flying_back");
            Wait(1.5);
            for (std::size_t t = 1; t < tiles.size(); ++t)
                Drop(tiles[t]);
        } else if (w == 1) {
            // Three wrong tiles make the game place the word itself. The last wait ends in
            // mid-flight for the picture, and the 0.8 seconds after it let the tiles land before
            // Placed is checked.
            for (int i = 0; i < 3; ++i) {
                Drop(WrongTile());
                Wait(i < 2 ? 2.6 : SecondHintSeconds + 1.5 + 0.75);
            }
            Shoot("auto_fill_in_flight");
            Wait(0.8);
        } else {
            BuildCurrentWord();
        }
        EXPECT_EQ(Placed(), Level().currentWord);
        // The two waits come to 1.55 seconds past WordSeconds, just over the 1.5 the panel needs,
        // so the tiles can be dragged again. The last word skips them, because the end time below
        // counts from its last tile.
        if (w + 1 < words) {
            Wait(WordSeconds + 0.75);
            if (w == 0)
                Shoot("word_flying");
            Wait(0.8);
            if (w == 0)
                Shoot("word_in_its_window");
        }
    }
    const double end = Now() + WordSeconds + 1.5;
    WaitUntil(end);
    EXPECT_EQ(Level().progress, 2);
    if (harbour) {
        // At 2 seconds the ship is under way, as it arrives by 4; at 6.4 the praise picture, due
        // at 5.5, is up; at 9 the last sound, due at 8.5, has started.
        WaitUntil(end + 2);
        Shoot("ending_ship_sailing");
        WaitUntil(end + 6.4);
        Shoot("ending_great_work");
        WaitUntil(end + 9);
        Shoot("ending_done");
    } else {
        // The flight starts at 2 seconds and takes 0.8 of PropellerSeconds, so 0.3 of it catches
        // the plane three eighths of the way through its flight time.
        WaitUntil(end + 2 + 0.3 * PropellerSeconds);
        Shoot("ending_plane_flying");
        WaitUntil(end + 5);
        Shoot("ending_done");
    }
    // The driver's dump names each ending picture's own picture.
    TakeEvents();
    Run("dump scene");
    const std::vector<TraceEvent> dump = TakeEvents();
    ASSERT_FALSE(dump.empty());
    // The dump is read as the last event, so the check above that the list is not empty has to
    // come first.
    EXPECT_NE(dump.back().what.find(harbour ? "\"sprite\":\"Lexicrane/GreatWork\""
                                            : "\"sprite\":\"Lexicrane/Plane\""),
              std::string::npos);
    Wait(6);
    Run("tap HomeButton");
    Run("load 1");
    const ws::Object* button = Find(("LevelButton" + std::to_string(c.row + 1)).c_str());
    const ws::Image* picture = button ? button->GetComponent<ws::Image>() : nullptr;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite.name, "LevelChoice/LevelButton_Complete");
    // The finished level is opened again because its set of targets differs: the tiles are gone
    // and the restart button is there.
    Enter(c.row);
    ExpectTargetsFit("complete");
    Shoot("complete");
    Run("tap RestartButton");
    Shoot("restart_popover");
    ExpectTargetsFit("restart popover");
}

// Three screens in four shapes: wide tablet, wide phone, upright phone and upright tablet.
INSTANTIATE_TEST_SUITE_P(WordBuilding, PlayThrough,
                         ::testing::Values(PlayCase{"TwelveWords4x3", Week6, 3, 2048, 1536},
                                           PlayCase{"TwelveWords16x9", Week6, 3, 1334, 750},
                                           PlayCase{"SixteenWords4x3", Week8, 7, 2048, 1536},
                                           PlayCase{"SixteenWords16x9", Week8, 7, 1334, 750},
                                           PlayCase{"TwentyWords4x3", Week14, 6, 2048, 1536},
                                           PlayCase{"TwentyWords16x9", Week14, 6, 1334, 750},
                                           PlayCase{"TwelveWordsUprightPhone", Week6, 3, 750, 1334, 2},
                                           PlayCase{"SixteenWordsUprightPhone", Week8, 7, 1080, 2340, 3},
                                           PlayCase{"TwentyWordsUprightPhone", Week14, 6, 750, 1334, 2},
                                           PlayCase{"TwelveWordsUprightTablet", Week6, 3, 768, 1024, 1},
                                           PlayCase{"SixteenWordsUprightTablet", Week8, 7, 1536, 2048, 2},
                                           PlayCase{"TwentyWordsUprightTablet", Week14, 6, 1536, 2048, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace wordbuilding

namespace wordbuilding {
namespace {

// Every week of the catalogue, built word by word from the level choice: each
// word lands in its own window, the ending plays, and the level choice then
// shows the week complete.
TEST_F(WordBuildingTest, EveryWeekPlaysFromTheLevelChoiceToItsEndingAndShowsComplete) {
    // The app starts once for the whole catalogue, so a week also has to open properly after the
    // ones played before it.
    Boot();
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size(); ++row) {
        SCOPED_TRACE("week " + std::to_string(LXC_Data::WeekNumbers[row]));
        Enter(row);
        const std::size_t words = Level().words.size();
        // WeekNumbers and LevelTypes are read with the same row, so their entries must stay in
        // step.
        ASSERT_EQ(words, static_cast<std::size_t>(LXC_Data::LevelTypes[row]));
        for (std::size_t w = 0; w < words; ++w) {
            // Copied because the level's current word changes when the panel departs, and the
            // panel is looked up by this text afterwards.
            const std::string word = Level().currentWord;
            BuildCurrentWord();
            ASSERT_EQ(Placed(), word) << "word " << w + 1;
            Wait(WordSeconds + 1.6);
            // The harbour's ending clears the city as the last word lands.
            if (w + 1 == words && Level().type == 16)
                continue;
            // The word's panel rests over the next window in reading order.
            std::vector<ws::Object*> panels;
            driver->GetEngine().GetScene().FindAllWithTag("CorrectArea", panels);
            // Finished words leave their panels on screen under one shared tag, so the text tells
            // them apart.
            const auto panel = std::find_if(panels.begin(), panels.end(), [&](ws::Object* p) {
                const auto* text = p->GetComponentInChildren<ws::Text>();
                return text && text->text == word;
            });
            ws::Object* window = Find(("Window" + std::to_string(w + 1)).c_str());
            // Both lookups are checked here because the next lines follow them without a further
            // test.
            ASSERT_TRUE(panel != panels.end() && window) << "word " << w + 1 << " " << word;
            EXPECT_NEAR((*panel)->Transform().GetPosition().x, window->Transform().GetPosition().x, 0.01f);
            EXPECT_NEAR((*panel)->Transform().GetPosition().y, window->Transform().GetPosition().y, 0.01f);
        }
        // The longer of the two endings is over after ten seconds.
        Wait(10);
        EXPECT_EQ(Level().progress, 2);
        Run("load 1");
        const ws::Object* button = Find(("LevelButton" + std::to_string(row + 1)).c_str());
        const ws::Image* picture = button ? button->GetComponent<ws::Image>() : nullptr;
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->sprite.name, "LevelChoice/LevelButton_Complete");
    }
}

} // namespace
} // namespace wordbuilding
