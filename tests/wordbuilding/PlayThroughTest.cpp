// One level of each screen played from the level choice to its ending, at
// both screen shapes, with screenshots of every stage written to the build
// folder.

#include "WordBuildingFixture.h"

#include "platform/ui/LayerOrder.h"

namespace wordbuilding {
namespace {

struct PlayCase {
    const char* name;
    std::size_t row;
    int screen;
    int width;
    int height;
};

class PlayThrough : public WordBuildingTest, public ::testing::WithParamInterface<PlayCase> {
protected:
    void Shoot(const std::string& stage) {
        // A build without an offscreen renderer (the browser's) plays without pictures.
        if (!WordStudyConfig().screenshot)
            return;
        const PlayCase& c = GetParam();
        const std::filesystem::path folder = WS_WORDBUILDING_SCREENSHOT_DIR;
        std::filesystem::create_directories(folder);
        const std::filesystem::path file =
            folder / ("screen" + std::to_string(c.screen) + "_" + stage + "_" + std::to_string(c.width) +
                      "x" + std::to_string(c.height) + ".png");
        std::filesystem::remove(file);
        Run("screenshot \"" + file.string() + "\"");
        EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
    }

    // Every button and tile lies wholly on the screen, is at least 140
    // design units across and overlaps no other.
    void ExpectTargetsFit(const std::string& where) {
        const PlayCase& c = GetParam();
        const float sf = static_cast<float>(c.height) / 1536;
        std::vector<std::pair<std::string, ws::Rect>> targets;
        ws::VisitDrawnObjects(driver->GetEngine().GetScene(), [&](ws::Layer&, ws::Object& object) {
            if (object.GetComponent<ws::Button>() ||
                (object.GetComponent<DragAndDropItem>() && object.GetParent() &&
                 object.GetParent()->GetName().rfind("TileSlot", 0) == 0))
                targets.emplace_back(object.GetName(), object.Transform().GetScreenRect());
        });
        ASSERT_FALSE(targets.empty()) << where;
        constexpr float slack = 0.5f;
        for (std::size_t i = 0; i < targets.size(); ++i) {
            const auto& [name, r] = targets[i];
            EXPECT_TRUE(r.x >= -slack && r.y >= -slack && r.x + r.w <= static_cast<float>(c.width) + slack &&
                        r.y + r.h <= static_cast<float>(c.height) + slack)
                << where << ": " << name << " is cut off";
            // The shell's navigation buttons are 136 units; everything of this screen is larger.
            if (name != "HomeButton" && name != "HelpButton") {
                EXPECT_GE(std::min(r.w, r.h), 140 * sf - slack) << where << ": " << name << " is too small";
            }
            for (std::size_t j = i + 1; j < targets.size(); ++j) {
                const ws::Rect& o = targets[j].second;
                const bool apart = r.x + r.w <= o.x + slack || o.x + o.w <= r.x + slack ||
                                   r.y + r.h <= o.y + slack || o.y + o.h <= r.y + slack;
                EXPECT_TRUE(apart) << where << ": " << name << " overlaps " << targets[j].first;
            }
        }
    }
};

TEST_P(PlayThrough, EveryWordToTheEndingAndTheLevelChoiceShowsItComplete) {
    const PlayCase& c = GetParam();
    Open(c.row, c.width, c.height);
    ASSERT_EQ(Screen(), c.screen);
    ExpectTargetsFit("playing");
    const bool harbour = Level().type == 16;
    const std::size_t words = Level().words.size();
    for (std::size_t w = 0; w < words; ++w) {
        SCOPED_TRACE("word " + std::to_string(w + 1) + " " + Level().currentWord);
        const std::vector<std::string> tiles = Tiles();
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
        WaitUntil(end + 2);
        Shoot("ending_ship_sailing");
        WaitUntil(end + 6.4);
        Shoot("ending_great_work");
        WaitUntil(end + 9);
        Shoot("ending_done");
    } else {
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
    Enter(c.row);
    ExpectTargetsFit("complete");
    Shoot("complete");
    Run("tap RestartButton");
    Shoot("restart_popover");
    ExpectTargetsFit("restart popover");
}

INSTANTIATE_TEST_SUITE_P(WordBuilding, PlayThrough,
                         ::testing::Values(PlayCase{"TwelveWords4x3", Week6, 3, 2048, 1536},
                                           PlayCase{"TwelveWords16x9", Week6, 3, 1334, 750},
                                           PlayCase{"SixteenWords4x3", Week8, 7, 2048, 1536},
                                           PlayCase{"SixteenWords16x9", Week8, 7, 1334, 750},
                                           PlayCase{"TwentyWords4x3", Week14, 6, 2048, 1536},
                                           PlayCase{"TwentyWords16x9", Week14, 6, 1334, 750}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace wordbuilding
