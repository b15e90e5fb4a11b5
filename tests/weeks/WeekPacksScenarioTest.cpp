// The example week files of docs/weeks, made into packs by wordstudy-weeks
// in the build, loaded by the app and played by a child from the level
// choice to their endings, with the teacher's voice clips; and the places
// packs come from, and what happens to a broken one.

#include "AppScenario.h"

#include "Screens/WeekPacks.h"
#include "Scripts/TeacherWeeks.h"
#include "Scripts/WeekFit.h"

#include "platform/app/SceneQuery.h"
#include "platform/audio/ClipStore.h"
#include "platform/core/Log.h"
#include "platform/ui/HeadlessFontMetrics.h"
#include "platform/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

class WeekPacks : public scenario::AppScenario {
protected:
    static void SetUpTestSuite() { KeepCrashReportsIn("ws-week-packs-cache"); }

    void Start(int width = 2048, int height = 1536) {
        weeksFolder = WS_EXAMPLE_WEEKS;
        StartApp(WordStudyConfig(), 9, width, height);
    }

    bool Heard(const std::string& event) const {
        return std::any_of(trace.begin(), trace.end(), [&event](const std::string& line) {
            return line.find(" " + event) != std::string::npos;
        });
    }
    bool ShownText(const std::string& text) {
        std::string error;
        return ws::SceneQuery(driver->GetEngine().GetScene()).Select("text:" + text, error) != nullptr;
    }
    // Opens the week of that title from the level choice, turning its pages
    // as a child does.
    void Choose(const std::string& choiceButton, const std::string& title) {
        Run("tap HomeButton");
        Run("tap " + choiceButton);
        for (int page = 0; page < 5 && !ShownText(title); ++page)
            Run("tap NextPageButton");
        Run("tap \"text:" + title + "\"");
    }
    void Shoot(const std::string& name) {
        AppScenario::Shoot(fs::path(WS_WEEKS_SCREENSHOT_DIR) / (name + ".png"));
    }
    // The level button of the teacher's week, as the choice shows it now.
    const ws::Object* ButtonOf(const std::string& choiceButton, const std::string& title) {
        Run("tap HomeButton");
        Run("tap " + choiceButton);
        for (int page = 0; page < 5 && !ShownText("    " + title); ++page)
            Run("tap NextPageButton");
        std::string error;
        const ws::Object* label =
            ws::SceneQuery(driver->GetEngine().GetScene()).Select("text:    " + title, error);
        return label ? label->GetParent() : nullptr;
    }
};

TEST_F(WeekPacks, TheExamplesOfEachActivityPlayToTheirEndingsWithTheirOwnClipsTitlesAndMarks) {
    Start();
    ASSERT_EQ(TeacherWeeks::Packs().size(), 3u) << Trace();
    // After the built-in weeks, with their titles and the teacher's mark.
    ASSERT_EQ(ApplicationModel::LXC_Levels->size(), 9u);
    EXPECT_EQ(ApplicationModel::LXC_Levels->back().title, "ar and or");
    ASSERT_EQ(ApplicationModel::BNF_Levels->size(), 27u);
    Run("tap WordBuildingButton");
    Shoot("teacher_week_level_choice");
    const ws::Object* button = Find("LevelButton9");
    ASSERT_NE(button, nullptr);
    const ws::Object* mark = button->FindChild("TeacherMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_TRUE(mark->IsActive());
    const ws::Object* builtIn = Find("LevelButton1");
    const ws::Object* builtInMark = builtIn ? builtIn->FindChild("TeacherMark") : nullptr;
    ASSERT_NE(builtInMark, nullptr);
    EXPECT_FALSE(builtInMark->IsActive());

    // Word building: a wrong tile brings the week's own hint, then every word is built.
    Choose("WordBuildingButton", "ar and or");
    ASSERT_EQ(Screen(), 3);
    EXPECT_TRUE(ShownText("Lexicrane! ar and or"));
    LXC_Level& building = *ApplicationModel::LXC_CurrentLevel;
    ASSERT_TRUE(building.soundBaseUrl);
    const std::string prefix = *building.soundBaseUrl;
    EXPECT_EQ(prefix.rfind("Audio/Weeks/", 0), 0u);
    const std::string wrong = building.currentWord == "jar" ? "k" : "j";
    Run("drag \"TilesArea/text:" + wrong + "\" DroppableCell");
    Run("wait 3");
    EXPECT_TRUE(Heard("play " + prefix + "_WA1_80_" + building.currentWord)) << Trace();
    for (std::size_t w = 0; w < building.words.size(); ++w) {
        const std::string word = building.currentWord;
        for (const std::string& tile : building.allWords->at(word))
            Run("drag \"TilesArea/text:" + tile + "\" DroppableCell");
        if (w == 0)
            Shoot("teacher_week_word_building");
        Run("wait 3");
        EXPECT_TRUE(Heard("play " + prefix + "_60_" + word)) << word;
    }
    Run("wait 10");
    EXPECT_EQ(building.progress, 2);
    const ws::Object* done = ButtonOf("WordBuildingButton", "ar and or");
    Shoot("teacher_week_complete_in_level_choice");
    const ws::Image* picture = done ? done->GetComponent<ws::Image>() : nullptr;
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->sprite.name, "LevelChoice/LevelButton_Complete");

    // Closed sort: a wrong jar says the week's own cue; every word into its jar.
    Choose("SortingButton", "Long a");
    ASSERT_EQ(Screen(), 4);
    EXPECT_TRUE(ShownText("Binnify! Long a"));
    BNF_Level& closed = *ApplicationModel::BNF_CurrentLevel;
    const auto jarOf = [&closed](const std::string& word) {
        const auto& labels = *closed.CS_containerLabels;
        return static_cast<int>(std::find(labels.begin(), labels.end(), closed.CS_words->at(word)) -
                                labels.begin()) +
               1;
    };
    const std::string first = closed.CS_words->Keys().front();
    Run("drag WordsContainer/text:" + first + " Jar" + std::to_string(jarOf(first) % 3 + 1));
    Run("wait 4");
    EXPECT_TRUE(Heard("play " + closed.wrongAnswerClip));
    for (const std::string& word : closed.CS_words->Keys()) {
        Run("drag WordsContainer/text:" + word + " Jar" + std::to_string(jarOf(word)));
        Run("wait 1");
    }
    Shoot("teacher_week_closed_sort_done");
    EXPECT_EQ(closed.progress, 2);

    // Open sort: sixteen words on the board, then the categories and the good job.
    Choose("SortingButton", "Animals");
    ASSERT_EQ(Screen(), 5);
    BNF_Level& open = *ApplicationModel::BNF_CurrentLevel;
    Run("tap \"HomeCells/text:owl\"");
    EXPECT_TRUE(Heard("play " + open.soundBaseUrl + "owl"));
    for (std::size_t i = 0; i < open.OS_words->size(); ++i)
        Run("drag \"HomeCells/text:" + (*open.OS_words)[i] + "\" BoardCell" + std::to_string(i + 1));
    EXPECT_EQ(open.progress, 2);
    Run("wait 4");
    Shoot("teacher_week_open_sort_done");
    Run("tap CategoriesButton");
    Run("tap Category1");
    Run("tap NextButton");
    EXPECT_TRUE(Shown("GoodJobPopover"));
}

// Writes a pack folder by copying one of the examples.
fs::path CopyPack(const std::string& example, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::remove_all(to);
    fs::copy(fs::path(WS_EXAMPLE_WEEKS) / example, to, fs::copy_options::recursive);
    return to;
}

TEST(WeekPackPlaces, TheUsersTheSystemsAndTheGivenFolderInThatOrder) {
    const std::vector<fs::path> places =
        WeekPackPlaces("/tmp/extra", "/data", "/home/me", "/usr/share/wordstudy/weeks");
    EXPECT_EQ(places,
              (std::vector<fs::path>{"/data/wordstudy/weeks", "/usr/share/wordstudy/weeks", "/tmp/extra"}));
    // Without XDG_DATA_HOME (or with a relative one) the home's.
    EXPECT_EQ(WeekPackPlaces("", "relative", "/home/me", "/sys").front(),
              fs::path("/home/me/.local/share/wordstudy/weeks"));
    EXPECT_EQ(WeekPackPlaces("/sys", nullptr, nullptr, "/sys"), (std::vector<fs::path>{"/sys"}));
}

TEST(WeekPackPlaces, APackFromEachPlaceIsReadAndABrokenOneIsReportedOnceAndLeftOut) {
    const fs::path root = fs::temp_directory_path() / "ws-week-pack-places";
    fs::remove_all(root);
    CopyPack("word-building", root / "user/wordstudy/weeks/mine");
    CopyPack("closed-sort", root / "system/school");
    // Given with --weeks as the pack itself, not its parent folder.
    CopyPack("open-sort", root / "given");
    // A pack whose weeks file was changed after it was made: its clips say other words.
    const fs::path broken = CopyPack("open-sort", root / "system/changed");
    {
        std::ofstream weeks(broken / "weeks.txt", std::ios::app);
        weeks << "\n";
    }
    std::vector<std::string> errors;
    const int sink = ws::Log::AddSink([&errors](ws::LogLevel level, std::string_view line) {
        if (level == ws::LogLevel::Error)
            errors.emplace_back(line);
    });
    ws::Log::SetStandardErrorEnabled(false);
    ws::ClipStore clips;
    LoadWeekPacks(
        WeekPackPlaces((root / "given").string(), (root / "user").c_str(), nullptr, root / "system"), clips);
    ws::Log::RemoveSink(sink);
    ws::Log::SetStandardErrorEnabled(true);

    ASSERT_EQ(TeacherWeeks::Packs().size(), 3u);
    EXPECT_EQ(TeacherWeeks::Packs()[0].weeks.front().title, "ar and or");
    EXPECT_EQ(TeacherWeeks::Packs()[1].weeks.front().title, "Long a");
    EXPECT_EQ(TeacherWeeks::Packs()[2].weeks.front().title, "Animals");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("the week pack " + broken.string() + " is broken and left out"),
              std::string::npos)
        << errors[0];
    // Every clip of the three packs is known, with its file in its own pack.
    for (std::size_t p = 0; p < TeacherWeeks::Packs().size(); ++p)
        for (const WeekClip& clip :
             TeacherWeeks::ClipsOf(TeacherWeeks::Packs()[p].weeks[0], TeacherWeeks::Packs()[p].id, 1)) {
            const ws::Clip* found = clips.Find(clip.name);
            ASSERT_NE(found, nullptr) << clip.name;
            EXPECT_TRUE(found->playable) << clip.name;
        }
    TeacherWeeks::Clear();
    fs::remove_all(root);
}

} // namespace

namespace {

TEST(WeekFit, AWeekWhoseTextDoesNotFitItsScreenIsTakenOutWithTheReason) {
    const std::string sixteen = "cat dog frog fish bird horse sheep goat duck hen cow pig bee ant owl fox\n";
    WeekFileReport report = ReadWeekFile("week: Fits\nactivity: open sort\n" + sixteen +
                                             "week: Wide\nactivity: closed sort\njars: a b\n"
                                             "caterpillar = a\nbee = b\n",
                                         "w.txt");
    ASSERT_EQ(report.weeks.size(), 2u);
    // The stand-in metrics: every character half the font size wide.
    const ws::HeadlessFontMetrics metrics;
    CheckWeekFits(report, "w.txt", metrics);
    ASSERT_EQ(report.weeks.size(), 1u);
    EXPECT_EQ(report.weeks[0].title, "Fits");
    ASSERT_EQ(report.problems.size(), 1u);
    EXPECT_EQ(report.problems[0], "w.txt line 4 (week \"Wide\"): the word \"caterpillar\" is too wide for "
                                  "its word card: choose a shorter one");
}

} // namespace
