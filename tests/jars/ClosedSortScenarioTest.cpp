// The closed sort as a child plays it, through the headless driver with the
// app's real screens: real pointer events on the virtual clock, the cues in
// the trace, and the level record in the catalogue.

#include "AppScenario.h"

#include "Scripts/BNF_Jars.h"
#include "Scripts/ScreenObjects.h"
#include "Scripts/SpokenName.h"

#include "platform/app/SceneQuery.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr const char* WordMove = "play Audio/General/QV_Word_Move_70";
constexpr const char* SpellingCue = "play Audio/General/QV_Help_Closed_Spelling_120";
constexpr const char* ConsonantsCue = "play Audio/General/QV_Help_Closed_Consonants_122";
constexpr const char* SolvedCue = "play Audio/General/QV_Help_Solved_50";
constexpr const char* ConfettiCue = "play Audio/General/QV_Closed_Confetti_135";
constexpr const char* PraisePrefix = "play Audio/General/QV_Closed_Completed_140";

struct Event {
    double time = 0;
    std::string what;
};

class ClosedSort : public scenario::AppScenario {
protected:
    static void SetUpTestSuite() { KeepCrashReportsIn("ws-closed-sort-cache"); }

    // Starts the app afresh: a new model and an empty trace.
    void Start(int width = 2048, int height = 1536) {
        StopApp();
        StartApp(WordStudyConfig(), 5, width, height);
    }

    // The cues, screens and log lines traced since the last call.
    std::vector<Event> TakeEvents() {
        std::vector<Event> events;
        for (std::size_t i = taken; i < trace.size(); ++i) {
            const std::size_t space = trace[i].find(' ');
            const std::string what = trace[i].substr(space + 1);
            // Crash reporting's lines, and the warning of a build without
            // speech clips (the browser's tests), are not the game's.
            if (what.rfind("log crash reporting", 0) == 0 || what.rfind("log warning: missing clip", 0) == 0)
                continue;
            events.push_back({std::atof(trace[i].substr(0, space).c_str()), what});
        }
        taken = trace.size();
        return events;
    }
    std::vector<std::string> TakePlays() {
        std::vector<std::string> plays;
        for (const Event& e : TakeEvents())
            if (e.what.rfind("play ", 0) == 0 || e.what.rfind("oneshot ", 0) == 0)
                plays.push_back(e.what);
        return plays;
    }

    static BNF_Level& Week(int week) {
        for (BNF_Level& level : *ApplicationModel::BNF_Levels)
            if (level.weekNumber == week)
                return level;
        ADD_FAILURE() << "no sorting week " << week;
        std::abort();
    }
    static std::size_t IndexOf(int week) { return static_cast<std::size_t>(&Week(week) - &Week(3)); }

    // Opens the week from the sorting level choice, as a child would.
    void Open(int week) {
        Run("load 2");
        const std::string button = "LevelButton" + std::to_string(IndexOf(week) + 1);
        // On a small screen a later week is on a later page.
        for (int page = 0; page < 5 && !Shown(button) && Shown("NextPageButton"); ++page)
            Run("tap NextPageButton");
        Run("tap " + button);
        ASSERT_EQ(Screen(), 4);
    }

    static std::string JarFor(int week, const std::string& word) {
        const BNF_Level& level = Week(week);
        const std::string& value = level.CS_words->at(word);
        const auto& labels = *level.CS_containerLabels;
        return "Jar" + std::to_string(std::find(labels.begin(), labels.end(), value) - labels.begin() + 1);
    }
    static std::string WrongJarFor(int week, const std::string& word) {
        return JarFor(week, word) == "Jar1" ? "Jar2" : "Jar1";
    }
    static std::vector<std::string> WordsOf(int week) { return Week(week).CS_words->Keys(); }

    void Sort(int week, const std::string& word) {
        Run("drag WordsContainer/text:" + word + " " + JarFor(week, word));
    }

    ws::Object* Select(const std::string& selector) {
        std::string error;
        return ws::SceneQuery(driver->GetEngine().GetScene()).Select(selector, error);
    }
    ws::Vec2 CentreOf(const std::string& name) {
        ws::Object* object = Find(name);
        EXPECT_NE(object, nullptr) << name;
        return object ? object->Transform().GetScreenRect().Center() : ws::Vec2{};
    }
    // The shown word tile that reads `word`, or null.
    ws::Object* TileOf(const std::string& word) {
        ws::Object* container = Find("WordsContainer");
        if (!container)
            return nullptr;
        std::vector<ws::Text*> texts;
        container->GetComponentsInChildren<ws::Text>(texts);
        for (ws::Text* text : texts)
            if (text->text == word)
                return text->GetObject()->GetParent();
        return nullptr;
    }
    // How many tiles of jar k (1-based) show.
    std::size_t JarFill(int k) {
        std::size_t shown = 0;
        for (int t = 1; Find("Jar" + std::to_string(k)) && t <= 20; ++t)
            shown += Shown("Jar" + std::to_string(k) + "Tile" + std::to_string(t)) ? 1 : 0;
        return shown;
    }
    // Lids on every jar of the level (and no other), banner and restart
    // button shown, the instructions and the word area gone.
    bool FinishedLook() {
        const std::size_t jars = ApplicationModel::BNF_CurrentLevel->CS_containerLabels->size();
        bool lids = true;
        for (std::size_t k = 1; k <= 5; ++k)
            lids = lids && Shown("Lid" + std::to_string(k)) == (k <= jars);
        return lids && Shown("YayPopover") && Shown("RestartButton") && !Shown("WordsContainer") &&
               !Shown("InstructionsLabel");
    }
};

// Levels made for the layout: the content has no week with four jars.
struct LayoutLevel {
    std::vector<std::string> labels;
    OrderedMap<std::string, std::string> words{{"know", "ow"}};
    BNF_Level level{4, 3};
    explicit LayoutLevel(std::vector<std::string> jarLabels) : labels(std::move(jarLabels)) {
        level.CS_containerLabels = &labels;
        level.CS_words = &words;
        level.CS_pickedWords.emplace();
        level.soundBaseUrl = "Audio/BNF/Week_3/QV_Closed_W3_130_";
    }
};

TEST_F(ClosedSort, JarsOfTwoToFiveLabelsStandWhereTheLayoutTableMovesThemAtBothScreenHeights) {
    const std::pair<int, int> sizes[] = {{2048, 1536}, {1334, 750}};
    for (const auto& [width, height] : sizes) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        Start(width, height);
        const float s = static_cast<float>(height) / 1536.0f;
        std::vector<ws::Vec3> designed;
        for (std::size_t count : {5u, 4u, 3u, 2u}) {
            SCOPED_TRACE(std::to_string(count) + " labels");
            LayoutLevel fixture(std::vector<std::string>{"o_e", "oa", "ow", "y", "e"});
            fixture.labels.resize(count);
            ApplicationModel::BNF_CurrentLevel = &fixture.level;
            Run("load 4");
            for (std::size_t k = 0; k < 5; ++k) {
                const std::string name = "Jar" + std::to_string(k + 1);
                ws::Object* jar = Find(name);
                if (k >= count) {
                    EXPECT_EQ(jar, nullptr) << name << " shows";
                    continue;
                }
                ASSERT_NE(jar, nullptr) << name;
                const ws::Vec3 at = jar->Transform().GetPosition();
                if (count == 5) {
                    designed.push_back(at);
                    continue;
                }
                EXPECT_NEAR(at.x - designed[k].x, BNF_Jars::JarMoveFor(count, k) * s, 0.01f) << name;
                EXPECT_FLOAT_EQ(at.y, designed[k].y) << name;
            }
            // The table's moves by hand, so a wrong table cannot pass as right.
            const float expected[4][4] = {{532, 672}, {287, 377, 467}, {139, 179, 219, 259}, {}};
            for (std::size_t k = 0; k < count && count < 5; ++k)
                EXPECT_FLOAT_EQ(BNF_Jars::JarMoveFor(count, k), expected[count - 2][k]);
            Run("load 0");
            ApplicationModel::BNF_CurrentLevel = nullptr;
        }
    }
}

TEST_F(ClosedSort, OpenedWithoutAClosedSortChosenTheScreenPlaysTheFirstClosedSort) {
    Start();
    for (const int chosen : {0, 7}) {
        SCOPED_TRACE(chosen ? "open sort chosen" : "nothing chosen");
        ApplicationModel::BNF_CurrentLevel = chosen ? &Week(chosen) : nullptr;
        Run("load 4");
        EXPECT_EQ(ApplicationModel::BNF_CurrentLevel, &Week(3));
        EXPECT_NE(Select("TitleBox/text:Binnify! Week 3"), nullptr);
        EXPECT_NE(TileOf("know"), nullptr);
    }
}

TEST_F(ClosedSort, ARefusedWordSpeaksTheWeeksCueAndGlidesBackFromTheReleasePointInOneAndAHalfSeconds) {
    Start();
    Open(3);
    Sort(3, "know");
    TakePlays();
    const std::vector<std::string> before = *Week(3).CS_pickedWords;

    ws::Object* tile = TileOf("boast");
    ASSERT_NE(tile, nullptr);
    const ws::Vec2 home = tile->GetParent()->Transform().GetScreenRect().Center();
    // Released off the jar's centre: the glide starts where the finger was.
    const ws::Vec2 release = CentreOf("Jar1") + ws::Vec2{30, -60};
    Run("drag-to WordsContainer/text:boast " + std::to_string(static_cast<int>(release.x)) + " " +
        std::to_string(static_cast<int>(release.y)));
    EXPECT_EQ(TakePlays(), (std::vector<std::string>{"play Audio/BNF/Week_3/QV_Closed_W3_130_boast",
                                                     "play Audio/BNF/Week_3/QV_Closed_W3_Wrong_Answer_150"}));
    EXPECT_EQ(*Week(3).CS_pickedWords, before);
    EXPECT_EQ(Week(3).progress, 1);
    // It glides over the other words, not under them.
    const ws::Object* cell = tile->GetParent();
    EXPECT_EQ(static_cast<std::size_t>(cell->GetSiblingIndex()), cell->GetParent()->GetChildCount() - 1);
    const auto position = [&] {
        const ws::Vec3 p = tile->Transform().GetPosition();
        return ws::Vec2{p.x, p.y};
    };
    EXPECT_NEAR(position().x, std::floor(release.x), 1.0f);
    EXPECT_NEAR(position().y, std::floor(release.y), 1.0f);

    // Half way at half the time, home at 1.5 s, and in its cell.
    Run("wait 0.75");
    const ws::Vec2 halfWay = (ws::Vec2{std::floor(release.x), std::floor(release.y)} + home) * 0.5f;
    EXPECT_NEAR(position().x, halfWay.x, 4.0f);
    EXPECT_NEAR(position().y, halfWay.y, 4.0f);
    // Its slot shows while it is on its way, and hides behind it once home.
    const ws::Image* slot = cell->GetComponent<ws::Image>();
    ASSERT_NE(slot, nullptr);
    EXPECT_GT(slot->color.a, 0.99f);
    Run("wait 0.75");
    EXPECT_NEAR(position().x, home.x, 0.01f);
    EXPECT_NEAR(position().y, home.y, 0.01f);
    const ws::Vec3 local = tile->Transform().GetLocalPosition();
    EXPECT_EQ(local.x, 0);
    EXPECT_EQ(local.y, 0);
    EXPECT_LT(slot->color.a, 0.01f);
    EXPECT_TRUE(TakePlays().empty());

    // The word still sorts where it belongs.
    Sort(3, "boast");
    EXPECT_EQ(TakePlays(),
              (std::vector<std::string>{"play Audio/BNF/Week_3/QV_Closed_W3_130_boast", WordMove}));
}

TEST_F(ClosedSort, ProgressGoesFromZeroToOneToTwoAndTheEndingPlaysInOrderWithThePraiseFourSecondsLater) {
    Start();
    Open(4);
    BNF_Level& level = Week(4);
    EXPECT_EQ(level.progress, 0);
    const std::vector<std::string> words = WordsOf(4);
    for (std::size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(words[i]);
        TakeEvents();
        Sort(4, words[i]);
        // The touch speaks the word; the drop into its jar says it landed.
        std::vector<Event> events = TakeEvents();
        ASSERT_GE(events.size(), 3u);
        EXPECT_EQ(events[0].what, "log Audio/BNF/Week_4/QV_Closed_W4_130_" + words[i]);
        EXPECT_EQ(events[1].what, "play Audio/BNF/Week_4/QV_Closed_W4_130_" + words[i]);
        events.erase(events.begin(), events.begin() + 2);
        EXPECT_EQ(events[0].what, WordMove);
        EXPECT_EQ(level.CS_pickedWords->size(), i + 1);
        EXPECT_EQ(level.CS_pickedWords->back(), words[i]);
        EXPECT_EQ(TileOf(words[i]), nullptr);
        if (i + 1 < words.size()) {
            EXPECT_EQ(level.progress, 1);
            EXPECT_EQ(events.size(), 1u);
            EXPECT_FALSE(Shown("Lid1") || Shown("YayPopover") || Shown("RestartButton"));
            continue;
        }
        // The last word: counted, then the ending in the same frame.
        EXPECT_EQ(level.progress, 2);
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].what, ConfettiCue);
        EXPECT_EQ(events[1].time, events[0].time);
        EXPECT_TRUE(FinishedLook());
        const double confettiAt = events[1].time;
        Run("wait 3.9");
        EXPECT_TRUE(TakeEvents().empty());
        Run("wait 0.2");
        const std::vector<Event> praise = TakeEvents();
        ASSERT_EQ(praise.size(), 1u);
        EXPECT_EQ(praise[0].what.rfind(PraisePrefix, 0), 0u) << praise[0].what;
        EXPECT_EQ(praise[0].what.size(), std::string(PraisePrefix).size() + 1);
        EXPECT_NEAR(praise[0].time - confettiAt, 4.0, 0.001);
    }
    // Each jar shows one tile for each of its words: 5 igh, 7 y, 6 i_e.
    EXPECT_EQ(JarFill(1), 5u);
    EXPECT_EQ(JarFill(2), 7u);
    EXPECT_EQ(JarFill(3), 6u);

    Run("load 2");
    ws::Object* button = Find("LevelButton" + std::to_string(IndexOf(4) + 1));
    ASSERT_NE(button, nullptr);
    const ws::Text* label = button->GetComponentInChildren<ws::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "    Week 4");
    const ws::Image* image = button->GetComponent<ws::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite.name, "LevelChoice/LevelButton_Complete");
}

TEST_F(ClosedSort, EveryClosedSortWeekSortsToTheEndAndTheLevelChoiceThenShowsItComplete) {
    Start();
    const int weeks[] = {3, 4, 5, 6, 23};
    for (const int week : weeks) {
        SCOPED_TRACE("week " + std::to_string(week));
        Open(week);
        for (const std::string& word : WordsOf(week))
            Sort(week, word);
        EXPECT_EQ(Week(week).progress, 2);
        EXPECT_EQ(*Week(week).CS_pickedWords, WordsOf(week));
        EXPECT_TRUE(FinishedLook());
    }
    Run("load 2");
    for (const int week : weeks) {
        const ws::Object* button = Find("LevelButton" + std::to_string(IndexOf(week) + 1));
        ASSERT_NE(button, nullptr);
        const ws::Image* image = button->GetComponent<ws::Image>();
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->sprite.name, "LevelChoice/LevelButton_Complete") << "week " << week;
    }
}

// Each sorted word is written on its jar tile, bottom up in the order the
// words went in, inside its tile and below the jar's label, and so again
// when the screen is opened anew. Week 23's first jar is the fullest of the
// content (8 words).
TEST_F(ClosedSort, ASortedWordIsWrittenOnItsJarTileInTheOrderItWentIn) {
    Start();
    Open(23);
    const std::vector<std::string> words = WordsOf(23);
    std::vector<std::vector<std::string>> inJar(2);
    const auto expectWritten = [&](const char* when) {
        for (std::size_t k = 0; k < inJar.size(); ++k) {
            const std::string jar = "Jar" + std::to_string(k + 1);
            EXPECT_EQ(JarFill(static_cast<int>(k) + 1), inJar[k].size()) << jar << " " << when;
            const ws::Object* card = Select(jar + "/JarLabelCard");
            for (std::size_t t = 0; t < inJar[k].size() + 1; ++t) {
                const std::string number = std::to_string(t + 1);
                const ws::Object* word = Select(jar + "/" + jar + "Word" + number);
                if (t == inJar[k].size()) {
                    EXPECT_EQ(word, nullptr) << jar << ": a word on an empty tile " << when;
                    break;
                }
                ASSERT_NE(word, nullptr) << jar << " word " << number << " " << when;
                const ws::Text* text = word->GetComponent<ws::Text>();
                ASSERT_NE(text, nullptr);
                EXPECT_EQ(text->text, inJar[k][t]) << jar << " tile " << number << " " << when;
                const ws::Object* tile = Find(jar + "Tile" + number);
                ASSERT_NE(tile, nullptr);
                const ws::Rect onTile = tile->Transform().GetScreenRect();
                const ws::Rect at = word->Transform().GetScreenRect();
                const float scale = static_cast<float>(driver->GetEngine().ScreenHeight()) / 1536;
                EXPECT_LE(text->GetPreferredWidth() * scale, onTile.w - 20 * scale) << text->text;
                EXPECT_NEAR(at.x + at.w / 2, onTile.x + onTile.w / 2, 1) << text->text;
                EXPECT_NEAR(at.y + at.h / 2, onTile.y + onTile.h / 2, 3 * scale) << text->text;
                if (card) {
                    EXPECT_LE(onTile.y + onTile.h, card->Transform().GetScreenRect().y) << "below the label";
                }
            }
        }
    };
    expectWritten("before any word");
    for (const std::string& word : words) {
        Sort(23, word);
        inJar[JarFor(23, word) == "Jar1" ? 0 : 1].push_back(word);
    }
    ASSERT_EQ(inJar[0].size(), 8u);
    expectWritten("once sorted");
    Run("tap HomeButton");
    Open(23);
    expectWritten("opened again");
}

// On a phone a jar's tiles are thin strips and only its last word is
// written, large, on a card lying on top of them; turned into a tablet's
// shape the same jar writes every word on its tile again, and back.
TEST_F(ClosedSort, OnAPhoneAJarWritesItsLastWordLargeOnACardOverItsTiles) {
    pixelRatio = 2;
    Start(750, 1334);
    Open(23);
    EXPECT_EQ(Select("Jar1LastWord"), nullptr) << "an empty jar shows no card";
    std::vector<std::string> inJar1;
    for (const std::string& word : WordsOf(23))
        if (JarFor(23, word) == "Jar1" && inJar1.size() < 3) {
            Sort(23, word);
            inJar1.push_back(word);
        }
    ASSERT_EQ(inJar1.size(), 3u);
    const auto expectPhoneJar = [&](const char* when) {
        ws::Object* card = Select("Jar1LastWord");
        ASSERT_NE(card, nullptr) << when;
        EXPECT_EQ(Select("Jar1LastWord/text:" + inJar1.back()), Select("Jar1LastWord/Word")) << when;
        for (int t = 1; t <= 3; ++t)
            EXPECT_EQ(Select("Jar1Word" + std::to_string(t)), nullptr) << "tile " << t << " " << when;
        // The card lies on the top tile, inside the jar's width and below its label.
        const ws::Rect top = Find("Jar1Tile3")->Transform().GetScreenRect();
        const ws::Rect at = card->Transform().GetScreenRect();
        EXPECT_NEAR(at.y, top.y, 1) << when;
        EXPECT_LE(at.y + at.h, Select("Jar1/JarLabelCard")->Transform().GetScreenRect().y) << when;
        EXPECT_EQ(JarFill(1), 3u) << when;
    };
    expectPhoneJar("upright");

    pixelRatio = 1;
    Run("resize 2048 1536");
    Run("frames 1");
    EXPECT_EQ(Select("Jar1LastWord"), nullptr);
    for (std::size_t t = 0; t < inJar1.size(); ++t) {
        const ws::Object* word = Select("Jar1Word" + std::to_string(t + 1));
        ASSERT_NE(word, nullptr) << "on a tablet every word on its tile: " << inJar1[t];
        EXPECT_EQ(word->GetComponent<ws::Text>()->text, inJar1[t]);
    }

    pixelRatio = 2;
    Run("resize 1334 750");
    Run("frames 1");
    expectPhoneJar("sideways");
}

// On a phone a tap on a jar, or Enter on it, shows every word it holds on a
// card, each word saying itself when pressed, the card open through a
// rotation; a tap that places a picked word only places it, and a jar with
// no word, or a tablet's jar, opens nothing.
TEST_F(ClosedSort, OnAPhoneAJarShowsAllItsWordsWhenTappedOrEntered) {
    pixelRatio = 2;
    Start(1334, 750);
    Open(3);
    std::vector<std::string> inJar1;
    for (const std::string& word : WordsOf(3))
        if (JarFor(3, word) == "Jar1" && inJar1.size() < 3) {
            Sort(3, word);
            inJar1.push_back(word);
        }
    ASSERT_EQ(inJar1.size(), 3u);
    const auto shownWords = [&] {
        std::vector<std::string> shown;
        for (int t = 1; t <= 8; ++t)
            if (const ws::Object* word = Select("JarWordsPopover/JarWordsWord" + std::to_string(t)))
                shown.push_back(ScreenObjects::LabelOf(word)->text);
        return shown;
    };
    TakePlays();
    Run("tap Jar2");
    EXPECT_FALSE(Shown("JarWordsPopover")) << "an empty jar has nothing to show";
    Run("tap Jar1");
    ASSERT_TRUE(Shown("JarWordsPopover"));
    EXPECT_EQ(shownWords(), inJar1);
    EXPECT_NE(Select("JarWordsHeading/text:o_e"), nullptr);
    EXPECT_EQ(TakePlays(), std::vector<std::string>{"play Audio/General/QV_Name_Jar_o_e"});
    Run("tap JarWordsWord2");
    EXPECT_EQ(TakePlays(), std::vector<std::string>{"play " + Week(3).soundBaseUrl + inJar1[1]});

    // Turned upright and back, the card stays open with the same words.
    Run("resize 750 1334");
    Run("frames 1");
    EXPECT_EQ(shownWords(), inJar1);
    Run("resize 1334 750");
    Run("frames 1");
    EXPECT_EQ(shownWords(), inJar1);
    Run("key Escape");
    EXPECT_FALSE(Shown("JarWordsPopover"));

    // A word picked by a tap goes into the jar a tap names, and no card opens.
    const std::string next = WordsOf(3)[1];
    const std::size_t sorted = Week(3).CS_pickedWords->size();
    Run("tap WordsContainer/text:" + next);
    Run("tap " + JarFor(3, next));
    Run("wait 0.5");
    EXPECT_EQ(Week(3).CS_pickedWords->size(), sorted + 1);
    EXPECT_FALSE(Shown("JarWordsPopover"));

    // By keys: the focus reaches the jar, Enter opens its card, the card's
    // close button shuts it.
    ws::FocusNavigator& focus = ws::EventSystem::Current()->Focus();
    for (int i = 0; i < 40 && !(focus.GetFocused() && focus.GetFocused()->GetParent() &&
                                focus.GetFocused()->GetParent()->GetName() == "Jar1");
         ++i)
        Run("key Tab");
    ASSERT_NE(focus.GetFocused(), nullptr);
    ASSERT_EQ(focus.GetFocused()->GetParent()->GetName(), "Jar1");
    Run("key Enter");
    ASSERT_TRUE(Shown("JarWordsPopover"));
    // Over the card the focus says each word as its tile does.
    for (int i = 0; i < 10 && !(focus.GetFocused() && focus.GetFocused()->GetName() == "JarWordsWord1"); ++i)
        Run("key Tab");
    ASSERT_NE(focus.GetFocused(), nullptr);
    ASSERT_EQ(focus.GetFocused()->GetName(), "JarWordsWord1");
    const std::optional<SpokenName> said = SpokenNameFor(*focus.GetFocused());
    ASSERT_TRUE(said);
    EXPECT_EQ(said->clip, Week(3).soundBaseUrl + inJar1[0]);
    EXPECT_EQ(said->text, inJar1[0]);
    Run("tap JarWordsCloseButton");
    EXPECT_FALSE(Shown("JarWordsPopover"));

    // On a tablet the jars write every word; a tap opens nothing.
    pixelRatio = 1;
    Run("resize 2048 1536");
    Run("frames 1");
    Run("tap Jar1");
    EXPECT_FALSE(Shown("JarWordsPopover"));
}

// One-switch play on a phone: the scan comes to a jar that holds words, the
// switch opens its card, the scan goes over the card's words to its close
// button, and the switch there closes it.
TEST_F(ClosedSort, OnAPhoneTheScanOpensAndClosesAJarsCard) {
    pixelRatio = 2;
    scanSeconds = 1;
    Start(750, 1334);
    Open(3);
    Sort(3, "know");
    ws::FocusNavigator& focus = ws::EventSystem::Current()->Focus();
    const auto scanTo = [&](const std::function<bool(const ws::Object&)>& wanted) {
        for (int i = 0; i < 80 && !(focus.GetFocused() && wanted(*focus.GetFocused())); ++i)
            Run("wait 1");
        return focus.GetFocused() && wanted(*focus.GetFocused());
    };
    const std::string jar = JarFor(3, "know");
    ASSERT_TRUE(
        scanTo([&](const ws::Object& o) { return o.GetParent() && o.GetParent()->GetName() == jar; }));
    Run("key Space");
    ASSERT_TRUE(Shown("JarWordsPopover"));
    EXPECT_NE(Select("JarWordsPopover/text:know"), nullptr);
    ASSERT_TRUE(scanTo([](const ws::Object& o) { return o.GetName() == "JarWordsCloseButton"; }));
    Run("key Space");
    EXPECT_FALSE(Shown("JarWordsPopover"));
}

TEST_F(ClosedSort, ReEnteringShowsTheRecordHalfSortedOrFinishedWithoutCuesOrDrawsAgain) {
    Start();
    Open(6);
    const std::vector<std::string> words = WordsOf(6);
    for (std::size_t i = 0; i < 7; ++i)
        Sort(6, words[i]);
    const std::size_t fills[] = {JarFill(1), JarFill(2), JarFill(3)};
    Run("tap HomeButton");
    TakeEvents();

    Open(6);
    EXPECT_TRUE(TakePlays().empty());
    for (std::size_t i = 0; i < words.size(); ++i)
        EXPECT_EQ(TileOf(words[i]) != nullptr, i >= 7) << words[i];
    EXPECT_EQ(JarFill(1), fills[0]);
    EXPECT_EQ(JarFill(2), fills[1]);
    EXPECT_EQ(JarFill(3), fills[2]);
    EXPECT_EQ(JarFill(1) + JarFill(2) + JarFill(3), 7u);
    EXPECT_TRUE(Shown("InstructionsLabel"));
    EXPECT_FALSE(Shown("Lid1") || Shown("YayPopover") || Shown("RestartButton"));

    // A level complete in the record opens finished: no confetti, no praise.
    BNF_Level& week5 = Week(5);
    week5.CS_pickedWords = WordsOf(5);
    week5.progress = 2;
    Open(5);
    EXPECT_TRUE(FinishedLook());
    EXPECT_EQ(JarFill(3), 5u);
    Run("wait 6");
    EXPECT_TRUE(TakePlays().empty());
    Run("tap HelpButton");
    EXPECT_EQ(TakePlays(), std::vector<std::string>{SolvedCue});
}

TEST_F(ClosedSort, RestartAsksFirstThenEmptiesTheJarsAndOpensTheWeekAfreshWithoutInstructions) {
    Start();
    Open(23);
    const std::vector<std::string> words = WordsOf(23);
    for (const std::string& word : words)
        Sort(23, word);
    ASSERT_EQ(Week(23).progress, 2);
    Run("wait 5");
    TakeEvents();

    EXPECT_FALSE(Shown("RestartPopover"));
    Run("tap RestartButton");
    EXPECT_EQ(TakePlays(), std::vector<std::string>{"play Audio/General/QV_Restart_100"});
    EXPECT_TRUE(Shown("RestartPopover"));
    // While the popover shows, the screen behind it takes no taps.
    const ws::Vec2 help = CentreOf("HelpButton");
    Run("tap-at " + std::to_string(static_cast<int>(help.x)) + " " +
        std::to_string(static_cast<int>(help.y)));
    EXPECT_TRUE(TakePlays().empty());
    Run("tap RestartCancelButton");
    EXPECT_FALSE(Shown("RestartPopover"));
    EXPECT_EQ(Week(23).CS_pickedWords->size(), words.size());

    Run("tap RestartButton");
    Run("tap RestartConfirmButton");
    const std::vector<Event> events = TakeEvents();
    EXPECT_EQ(Screen(), 4);
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().what, "scene 4");
    EXPECT_EQ(events.size(), 2u) << "only the restart cue and the screen";
    EXPECT_TRUE(Week(23).CS_pickedWords->empty());
    EXPECT_EQ(Week(23).progress, 0);
    for (const std::string& word : words)
        EXPECT_NE(TileOf(word), nullptr) << word;
    EXPECT_EQ(JarFill(1) + JarFill(2), 0u);
    EXPECT_FALSE(Shown("Lid1") || Shown("YayPopover") || Shown("RestartButton"));

    Run("load 2");
    ws::Object* button = Find("LevelButton" + std::to_string(IndexOf(23) + 1));
    ASSERT_NE(button, nullptr);
    const ws::Text* label = button->GetComponentInChildren<ws::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "Week 23");
}

TEST_F(ClosedSort, EachInstructionCuePlaysOnItsFirstVisitOfARunAndHelpRepeatsTheWeeksOwn) {
    Start();
    struct Visit {
        int week;
        std::vector<std::string> cues;
        const char* help;
    };
    const Visit visits[] = {
        {3, {SpellingCue}, SpellingCue}, {4, {}, SpellingCue}, {23, {ConsonantsCue}, ConsonantsCue},
        {23, {}, ConsonantsCue},         {6, {}, SpellingCue}, {5, {}, SpellingCue},
    };
    for (const Visit& visit : visits) {
        SCOPED_TRACE("week " + std::to_string(visit.week));
        TakeEvents();
        Open(visit.week);
        EXPECT_EQ(TakePlays(), visit.cues);
        Run("tap HelpButton");
        EXPECT_EQ(TakePlays(), std::vector<std::string>{visit.help});
        Run("tap HomeButton");
    }
    EXPECT_TRUE(ApplicationModel::BNF_CS_SpellingPlayed);
    EXPECT_TRUE(ApplicationModel::BNF_CS_ConsonantsPlayed);
}

TEST_F(ClosedSort, TouchingAWordSpeaksItOnceAndMovesNothing) {
    Start();
    Open(23);
    TakeEvents();
    Run("tap WordsContainer/text:reread");
    const std::vector<Event> events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].what, "log Audio/BNF/Week_23/QV_Closed_W23_130_reread");
    EXPECT_EQ(events[1].what, "play Audio/BNF/Week_23/QV_Closed_W23_130_reread");
    EXPECT_TRUE(Week(23).CS_pickedWords->empty());
    EXPECT_EQ(Week(23).progress, 0);
    EXPECT_NE(TileOf("reread"), nullptr);
}

TEST_F(ClosedSort, NoGestureCountsAWordTwiceAndAHiddenCellsTileCannotBeDragged) {
    Start();
    Open(3);
    const ws::Vec2 knowHome = CentreOf("HomeCell1");
    Sort(3, "know");
    ASSERT_EQ(*Week(3).CS_pickedWords, std::vector<std::string>{"know"});
    TakePlays();

    // The jar keeps nothing that could be dragged out again, into itself or
    // into another jar, and the word's home cell is empty.
    const auto at = [](ws::Vec2 p) {
        return std::to_string(static_cast<int>(p.x)) + " " + std::to_string(static_cast<int>(p.y));
    };
    for (const char* gesture :
         {"drag Jar3 Jar3", "drag Jar3 Jar2", "drag Jar3 Jar1", "drag HomeCell1 Jar3", "tap Jar3"})
        Run(gesture);
    EXPECT_EQ(TileOf("know"), nullptr);
    EXPECT_EQ(*Week(3).CS_pickedWords, std::vector<std::string>{"know"});
    EXPECT_TRUE(TakePlays().empty());

    // Back on the screen the sorted word's cell is hidden; a drag where its
    // tile stood moves nothing.
    Run("tap HomeButton");
    Open(3);
    EXPECT_FALSE(Shown("HomeCell1"));
    EXPECT_FALSE(Shown("WordTile1"));
    Run("tap-at " + at(knowHome));
    const ws::Vec2 jar = CentreOf("Jar3");
    for (int i = 0; i < 2; ++i) {
        ws::EventSystem* events = ws::EventSystem::Current();
        ASSERT_NE(events, nullptr);
        events->InjectPress(7, knowHome);
        Run("frames 1");
        events->InjectMove(7, knowHome + ws::Vec2{0, -60});
        Run("frames 1");
        events->InjectMove(7, jar);
        Run("frames 1");
        events->InjectRelease(7, jar);
        Run("frames 1");
    }
    EXPECT_EQ(*Week(3).CS_pickedWords, std::vector<std::string>{"know"});
    EXPECT_TRUE(TakePlays().empty());
}

TEST_F(ClosedSort, LeavingMidGlideOrBeforeThePraiseAndComingBackShowsTheRecordWithEveryTileInItsCell) {
    Start();
    Open(3);
    Run("drag WordsContainer/text:boast " + WrongJarFor(3, "boast"));
    Run("wait 0.5");
    Run("tap HomeButton");
    Open(3);
    ws::Object* tile = TileOf("boast");
    ASSERT_NE(tile, nullptr);
    const ws::Vec3 local = tile->Transform().GetLocalPosition();
    EXPECT_EQ(local.x, 0);
    EXPECT_EQ(local.y, 0);
    Run("wait 2");
    EXPECT_EQ(tile->Transform().GetLocalPosition().x, 0);

    for (const std::string& word : WordsOf(3))
        Sort(3, word);
    Run("wait 1");
    Run("tap HomeButton");
    TakeEvents();
    Run("wait 5");
    Open(3);
    EXPECT_TRUE(FinishedLook());
    Run("wait 5");
    EXPECT_TRUE(TakePlays().empty());
}

// The record stays one a level-choice screen can trust, whatever the child does.
void ExpectSoundRecord(const BNF_Level& level) {
    const std::vector<std::string>& picked = *level.CS_pickedWords;
    std::vector<std::string> sorted = picked;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a word counted twice";
    for (const std::string& word : picked)
        EXPECT_TRUE(level.CS_words->contains(word)) << word;
    const int expected = picked.empty() ? 0 : picked.size() == level.CS_words->size() ? 2 : 1;
    EXPECT_EQ(level.progress, expected);
}

TEST_F(ClosedSort, RandomTouchesDragsAndVisitsKeepTheRecordSoundAndEveryTileInItsCell) {
    Start();
    std::uint64_t state = 12345;
    const auto next = [&state](int n) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(n));
    };
    const int weeks[] = {3, 4, 5, 6, 23};
    ws::EventSystem* events = ws::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    Open(3);
    for (int gesture = 0; gesture < 2000; ++gesture) {
        const int week = ApplicationModel::BNF_CurrentLevel->weekNumber;
        const auto somewhere = [&] {
            return ws::Vec2{static_cast<float>(next(2048)), static_cast<float>(next(1536))};
        };
        // Mostly a word tile, dropped on its own jar, another jar or anywhere.
        const std::vector<std::string> words = WordsOf(week);
        const std::string& word = words[static_cast<std::size_t>(next(static_cast<int>(words.size())))];
        const ws::Object* tile = TileOf(word);
        const auto jarCentre = [&](const std::string& jar) {
            return Shown(jar) ? CentreOf(jar) + ws::Vec2{static_cast<float>(next(120) - 60), 0} : somewhere();
        };
        switch (next(10)) {
        case 0:
            Open(weeks[next(5)]);
            break;
        case 1:
            for (const char* button :
                 {"RestartButton", "RestartConfirmButton", "RestartCancelButton", "HelpButton"})
                if (Shown(button) && next(2) == 0)
                    Run(std::string("tap ") + button);
            break;
        case 2:
            Run("wait " + std::to_string(next(30) / 10.0));
            break;
        default: {
            // A press, a few moves and a release, some of them quick enough
            // to land while an earlier refusal still glides.
            const ws::Vec2 from =
                tile && next(4) != 0 ? tile->Transform().GetScreenRect().Center() : somewhere();
            const int aim = next(3);
            const ws::Vec2 to = aim == 0   ? somewhere()
                                : aim == 1 ? jarCentre("Jar" + std::to_string(next(5) + 1))
                                           : jarCentre(JarFor(week, word));
            events->InjectPress(3, from);
            Run("frames 1");
            const int moves = 1 + next(4);
            for (int m = 1; m <= moves; ++m) {
                events->InjectMove(3,
                                   from + (to - from) * (static_cast<float>(m) / static_cast<float>(moves)));
                Run("frames 1");
            }
            events->InjectRelease(3, to);
            Run("frames " + std::to_string(1 + next(3)));
        }
        }
        if (Screen() != 4)
            Open(weeks[next(5)]);
        ExpectSoundRecord(*ApplicationModel::BNF_CurrentLevel);
        if (HasFailure())
            return;
    }
    // Once everything has settled, every word tile on the screen sits in its cell.
    Run("wait 2");
    for (const int week : weeks)
        ExpectSoundRecord(Week(week));
    for (const std::string& word : WordsOf(ApplicationModel::BNF_CurrentLevel->weekNumber))
        if (const ws::Object* tile = TileOf(word)) {
            const ws::Vec3 local = tile->Transform().GetLocalPosition();
            EXPECT_EQ(local.x, 0) << word;
            EXPECT_EQ(local.y, 0) << word;
        }
}

// Every touch target lies wholly on the screen, is at least 140 design units
// across, and none overlaps another; only those below `scope` when it is set
// (a popover over the screen).
void ExpectTargetsOnScreenLargeAndApart(const ws::Scene& scene, int width, int height,
                                        const std::string& where, const ws::Object* scope = nullptr) {
    scenario::ExpectTargetsFit(scene, width, height, where, [scope](const ws::Object& object) {
        if (scope && !object.IsDescendantOf(scope))
            return false;
        const std::string& name = object.GetName();
        const bool tile = name.rfind("WordTile", 0) == 0;
        const bool jar = name.rfind("Jar", 0) == 0 && name.size() == 4;
        return object.GetComponent<ws::Button>() || tile || jar;
    });
}

// A rotation mid-play: the sorted words stay in their jars, a drag in
// progress sends its word home, and the jars stand centred again.
TEST_F(ClosedSort, RotatingKeepsTheSortedWordsAndSendsADraggedWordHome) {
    pixelRatio = 2;
    Start(750, 1334);
    Open(3);
    const std::vector<std::string> words = WordsOf(3);
    Sort(3, words[0]);
    Sort(3, words[1]);
    ASSERT_EQ(Week(3).CS_pickedWords->size(), 2u);
    std::string error;
    const ws::Object* tile =
        ws::SceneQuery(driver->GetEngine().GetScene()).Select("WordsContainer/text:" + words[2], error);
    ASSERT_NE(tile, nullptr) << error;
    const ws::Vec2 from = tile->Transform().GetScreenRect().Center();
    ws::EventSystem& events = *ws::EventSystem::Current();
    events.InjectPress(0, from);
    Run("frames 1");
    events.InjectMove(0, from + ws::Vec2{0, -300});
    Run("frames 1");
    ASSERT_TRUE(events.IsDragging());

    Run("resize 1334 750");
    Run("wait 1");
    EXPECT_FALSE(events.IsDragging());
    EXPECT_EQ(Week(3).CS_pickedWords->size(), 2u);
    EXPECT_NE(ws::SceneQuery(driver->GetEngine().GetScene()).Select("WordsContainer/text:" + words[2], error),
              nullptr)
        << "the dragged word is back among the words";
    // Three jars, centred as the table moves them, inside the screen.
    for (const char* name : {"Jar1", "Jar2", "Jar3"}) {
        const ws::Rect r = Find(name)->Transform().GetScreenRect();
        EXPECT_GE(r.x, 0) << name;
        EXPECT_LE(r.x + r.w, 1334) << name;
    }
    Sort(3, words[2]);
    EXPECT_EQ(Week(3).CS_pickedWords->size(), 3u);
}

// Sideways on a phone the panel shows ten of the words still to sort, as
// large as a child drags them; a sorted word's place goes to the next word
// waiting, a refused word glides back to its own place, and the last words
// leave their places empty. On a tablet every word left shows in its place.
TEST_F(ClosedSort, SidewaysOnAPhoneTheWordsWaitingTakeThePlacesOfTheSortedOnes) {
    pixelRatio = 2;
    Start(1334, 750);
    Open(3);
    const std::vector<std::string> words = WordsOf(3);
    ASSERT_GT(words.size(), 10u);
    const auto shownWords = [&] {
        std::vector<std::string> shown;
        for (const std::string& word : words)
            if (TileOf(word))
                shown.push_back(word);
        return shown;
    };
    EXPECT_EQ(shownWords(), std::vector<std::string>(words.begin(), words.begin() + 10));
    const ws::Vec2 place = TileOf(words[4])->Transform().GetScreenRect().Center();
    Sort(3, words[4]);
    Run("frames 1");
    ws::Object* next = TileOf(words[10]);
    ASSERT_NE(next, nullptr) << "the first word waiting takes the sorted word's place";
    EXPECT_NEAR(next->Transform().GetScreenRect().Center().x, place.x, 1);
    EXPECT_NEAR(next->Transform().GetScreenRect().Center().y, place.y, 1);
    EXPECT_EQ(shownWords().size(), 10u);

    // Refused, a word glides back to its own place, and no other moves.
    const ws::Vec2 home = TileOf(words[0])->Transform().GetScreenRect().Center();
    Run("drag WordsContainer/text:" + words[0] + " " + WrongJarFor(3, words[0]));
    Run("wait 2");
    EXPECT_NEAR(TileOf(words[0])->Transform().GetScreenRect().Center().x, home.x, 1);
    EXPECT_NEAR(TileOf(words[0])->Transform().GetScreenRect().Center().y, home.y, 1);
    EXPECT_EQ(Week(3).CS_pickedWords->size(), 1u);

    // On a tablet, every word left in its own place.
    pixelRatio = 1;
    Run("resize 2048 1536");
    Run("frames 1");
    EXPECT_EQ(shownWords().size(), words.size() - 1);
    Run("resize 1334 750");
    Run("frames 1");
    EXPECT_EQ(shownWords().size(), 10u);
    // The words sort to the end through their places.
    for (const std::string& word : words)
        if (std::find(Week(3).CS_pickedWords->begin(), Week(3).CS_pickedWords->end(), word) ==
            Week(3).CS_pickedWords->end())
            Sort(3, word);
    EXPECT_EQ(Week(3).progress, 2);
    EXPECT_TRUE(FinishedLook());
}

TEST_F(ClosedSort, Week3AndWeek23SortToTheEndAtEveryShapeWithScreenshots) {
    const std::filesystem::path folder = WS_JARS_SCREENSHOT_DIR;
    // Sideways as before and on a phone, and upright on a phone and on a tablet.
    const std::tuple<int, int, double> sizes[] = {
        {2048, 1536, 1}, {1334, 750, 1}, {1334, 750, 2}, {750, 1334, 2}, {1536, 2048, 2}};
    for (const auto& [width, height, ratio] : sizes) {
        pixelRatio = ratio;
        const std::string size = scenario::SizeName(width, height) +
                                 (ratio > 1 ? "@" + std::to_string(static_cast<int>(ratio)) : "");
        for (const int week : {3, 23}) {
            SCOPED_TRACE("week " + std::to_string(week) + " at " + size);
            Start(width, height);
            const auto shoot = [&](const std::string& moment) {
                Shoot(folder / ("jars_w" + std::to_string(week) + "_" + moment + "_" + size + ".png"));
            };
            Open(week);
            const ws::Scene& scene = driver->GetEngine().GetScene();
            ExpectTargetsOnScreenLargeAndApart(scene, width, height, "start " + size);
            shoot("start");
            const std::vector<std::string> words = WordsOf(week);
            const std::size_t half = words.size() / 2;
            for (std::size_t i = 0; i < half; ++i)
                Sort(week, words[i]);
            shoot("half");
            Run("drag WordsContainer/text:" + words[half] + " " + WrongJarFor(week, words[half]));
            Run("wait 0.6");
            shoot("refused");
            Run("wait 1");
            for (std::size_t i = half; i < words.size(); ++i)
                Sort(week, words[i]);
            EXPECT_EQ(Week(week).progress, 2);
            EXPECT_TRUE(FinishedLook());
            ExpectTargetsOnScreenLargeAndApart(scene, width, height, "finished " + size);
            shoot("finished");
            Run("tap RestartButton");
            ExpectTargetsOnScreenLargeAndApart(scene, width, height, "restart popover " + size,
                                               Find("RestartPopover"));
            shoot("restart");
        }
    }
}

} // namespace
