// On a phone the city's windows are as large as a child reads words, so not
// all of them fit above the tiles: the city shows them a page at a time.
// Each finished word flies to a window in view and rests over it; a full
// page stays in view while the next word is built and turns as that word
// flies; a rotation shows the page of the new layout with every word that
// belongs on it.

#include "WordBuildingFixture.h"

#include "platform/app/SceneQuery.h"

namespace wordbuilding {
namespace {

constexpr float MinWordCss = 22;

class CityPages : public WordBuildingTest {
protected:
    // The windows shown, by number (1-based).
    std::vector<int> ShownWindows(std::size_t words) {
        std::vector<int> shown;
        for (std::size_t i = 0; i < words; ++i)
            if (Find("Window" + std::to_string(i + 1)))
                shown.push_back(static_cast<int>(i) + 1);
        return shown;
    }
    // The finished-word panels shown, each over a shown window and as large
    // as it, at a size a child reads; returns their words.
    std::vector<std::string> ShownPanels(std::size_t words, float ratio) {
        std::vector<ws::Object*> panels;
        driver->GetEngine().GetScene().FindAllWithTag("CorrectArea", panels);
        std::vector<std::string> shown;
        for (const ws::Object* panel : panels) {
            const auto* text = panel->GetComponentInChildren<ws::Text>();
            if (!panel->IsActive() || !text || text->text.empty())
                continue;
            const auto at = std::find(Level().words.begin(), Level().words.end(), text->text);
            if (at == Level().words.end())
                continue;
            const std::size_t index = static_cast<std::size_t>(at - Level().words.begin());
            const ws::Object* window = index < words ? Find("Window" + std::to_string(index + 1)) : nullptr;
            // A panel still flying is not yet over its window.
            if (!window) {
                ADD_FAILURE() << text->text << " is shown while its window is not";
            } else if (std::abs(panel->Transform().GetPosition().x - window->Transform().GetPosition().x) <
                           1 &&
                       std::abs(panel->Transform().GetPosition().y - window->Transform().GetPosition().y) <
                           1) {
                EXPECT_NEAR(panel->Transform().GetScreenRect().w, window->Transform().GetScreenRect().w, 1);
            }
            EXPECT_GE(ws::SceneQuery::FontPixels(*text) / ratio + 0.05f, MinWordCss) << text->text;
            shown.push_back(text->text);
        }
        return shown;
    }
};

TEST_F(CityPages, EachWordLandsInAWindowInViewAndThePagesTurnAsTheWordsFly) {
    pixelRatio = 2;
    Open(Week14, 750, 1334);
    const std::size_t words = Level().words.size();
    ASSERT_EQ(words, 20u);
    const std::vector<int> first = ShownWindows(words);
    ASSERT_FALSE(first.empty());
    const std::size_t perPage = first.size();
    EXPECT_LT(perPage, words) << "an upright phone shows the twenty windows a page at a time";
    EXPECT_EQ(first.front(), 1);
    int pagesSeen = 1;
    for (std::size_t w = 0; w < words; ++w) {
        SCOPED_TRACE("word " + std::to_string(w + 1));
        const std::vector<int> before = ShownWindows(words);
        BuildCurrentWord();
        // The word flies (its check and the spoken word come first) to its
        // window, which is in view; a full page turns as it starts.
        Wait(WordSeconds + 0.3);
        const std::vector<int> flying = ShownWindows(words);
        ASSERT_TRUE(std::find(flying.begin(), flying.end(), static_cast<int>(w) + 1) != flying.end());
        if (flying != before)
            ++pagesSeen;
        EXPECT_LE(flying.size(), perPage);
        Wait(1.6);
        // Every word of the page in view rests over its window.
        const std::vector<std::string> resting = ShownPanels(words, 2);
        const std::vector<int> shown = ShownWindows(words);
        std::size_t expected = 0;
        for (const int window : shown)
            if (static_cast<std::size_t>(window) <= w + 1)
                ++expected;
        EXPECT_EQ(resting.size(), expected);
        if (w + 1 < words) {
            EXPECT_EQ(shown, flying) << "the full page stays in view while the next word is built";
        }
    }
    EXPECT_EQ(pagesSeen, static_cast<int>((words + perPage - 1) / perPage));
    std::printf("upright phone: %zu windows a page, %d pages\n", perPage, pagesSeen);
    Wait(10);
    EXPECT_EQ(Level().progress, 2);

    // Sideways on a tablet the whole city shows, every word in its window.
    pixelRatio = 1;
    Run("resize 2048 1536");
    Run("frames 1");
    EXPECT_EQ(ShownWindows(words).size(), words);
    EXPECT_EQ(ShownPanels(words, 1).size(), words);
    // And back on the phone, the last page with its words.
    Run("resize 750 1334");
    Run("frames 1");
    EXPECT_LE(ShownWindows(words).size(), perPage);
    EXPECT_EQ(ShownPanels(words, 1).size(), ShownWindows(words).size());
}

// A level left part-way opens again on the page of its last finished word.
TEST_F(CityPages, ALevelOpenedAgainShowsThePageOfItsLastFinishedWord) {
    pixelRatio = 2;
    Open(Week14, 1334, 750);
    const std::size_t words = Level().words.size();
    const std::size_t perPage = ShownWindows(words).size();
    ASSERT_LT(perPage, words);
    for (std::size_t w = 0; w < perPage + 1; ++w) {
        BuildCurrentWord();
        Wait(WordSeconds + 2);
    }
    Run("tap HomeButton");
    Enter(Week14);
    const std::vector<int> shown = ShownWindows(words);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), static_cast<int>(perPage) + 1);
    // The finished word of that page reads in its window.
    const ws::Object* window = Find("Window" + std::to_string(perPage + 1));
    ASSERT_NE(window, nullptr);
    const auto* label = window->GetComponentInChildren<ws::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, Level().words[perPage]);
    EXPECT_GE(ws::SceneQuery::FontPixels(*label) / 2 + 0.05f, MinWordCss);
}

// Part-way through a level of each screen at every shape, the words in the
// windows in view read at 22 CSS pixels or more and every window lies on
// the screen. WS_CITY_SCREENSHOTS=1 writes a screenshot of each.
struct CityShape {
    int width;
    int height;
    double ratio;
};

class CityAtShape : public CityPages, public ::testing::WithParamInterface<CityShape> {};

TEST_P(CityAtShape, TheWordsInViewReadAtAChildsSizeAndLieOnTheScreen) {
    const CityShape& shape = GetParam();
    pixelRatio = shape.ratio;
    Boot(shape.width, shape.height);
    for (const std::size_t row : {Week6, Week8, Week14}) {
        Enter(row);
        SCOPED_TRACE("screen " + std::to_string(Screen()));
        const std::size_t words = Level().words.size();
        for (int w = 0; w < 5; ++w) {
            BuildCurrentWord();
            Wait(WordSeconds + 2);
        }
        const std::vector<int> shown = ShownWindows(words);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(ShownPanels(words, static_cast<float>(shape.ratio)).size(),
                  static_cast<std::size_t>(
                      std::count_if(shown.begin(), shown.end(), [](int n) { return n <= 5; })));
        for (const int n : shown) {
            const ws::Rect r = Find("Window" + std::to_string(n))->Transform().GetScreenRect();
            EXPECT_TRUE(r.x >= -1 && r.y >= -1 && r.x + r.w <= static_cast<float>(shape.width) + 1 &&
                        r.y + r.h <= static_cast<float>(shape.height) + 1)
                << "window " << n;
        }
        if (std::getenv("WS_CITY_SCREENSHOTS")) {
            const std::filesystem::path folder = WS_WORDBUILDING_SCREENSHOT_DIR;
            Shoot(folder / ("city_screen" + std::to_string(Screen()) + "_" + std::to_string(shape.width) +
                            "x" + std::to_string(shape.height) + ".png"));
        }
        Run("tap HomeButton");
    }
}

// Every week's tiles, widened for its widest tile as far as two rows allow,
// stay below the build area and on the screen sideways on a phone.
TEST_P(CityAtShape, EveryWeeksTilesStayBelowTheBuildAreaAndOnTheScreen) {
    const CityShape& shape = GetParam();
    pixelRatio = shape.ratio;
    Boot(shape.width, shape.height);
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size(); ++row) {
        SCOPED_TRACE("week " + std::to_string(LXC_Data::WeekNumbers[row]));
        Enter(row);
        const ws::Rect tiles = Find("TilesArea")->Transform().GetScreenRect();
        const ws::Rect build = Find("BuildArea")->Transform().GetScreenRect();
        // (Screen rectangles count y up from the bottom edge.)
        EXPECT_LE(tiles.y + tiles.h, build.y + 1) << "the tiles stand below the build area";
        EXPECT_TRUE(tiles.x >= -1 && tiles.y >= -1 &&
                    tiles.x + tiles.w <= static_cast<float>(shape.width) + 1);
        Run("tap HomeButton");
    }
}

INSTANTIATE_TEST_SUITE_P(WordBuilding, CityAtShape,
                         ::testing::Values(CityShape{1334, 750, 2}, CityShape{750, 1334, 2},
                                           CityShape{2340, 1080, 3}, CityShape{1080, 2340, 3},
                                           CityShape{1536, 2048, 2}, CityShape{768, 1024, 1},
                                           CityShape{2560, 1080, 1}, CityShape{2048, 1536, 1}),
                         [](const auto& test) {
                             return std::to_string(test.param.width) + "x" +
                                    std::to_string(test.param.height);
                         });

} // namespace
} // namespace wordbuilding
