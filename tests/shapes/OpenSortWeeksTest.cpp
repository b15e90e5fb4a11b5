// Every open-sort week at every shape of the table: its longest words set
// the width of the word cards on a phone and upright on a tablet, so each
// week is checked against the shape rules, empty and with every word pinned,
// at each of the board's scroll positions, and against the screen's margins;
// on a phone both classes give the board the same columns.

#include "ShapeScenario.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Level.h"

#include "platform/ui/FontMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace shapes {
namespace {

class OpenSortWeeks : public ShapeScenario, public ::testing::WithParamInterface<Shape> {
protected:
    // Checks the board where it stands and at each place its buttons scroll it to.
    void CheckEveryScroll(const std::string& where) {
        CheckShape(where);
        for (int step = 1; step < 5 && Shown("BoardDownButton"); ++step) {
            Run("tap BoardDownButton");
            CheckShape(where + " scrolled " + std::to_string(step));
        }
    }
    // The board cells shown in the board's first row in sight.
    int ColumnsShown() {
        float top = -1;
        int columns = 0;
        for (int k = 1; k <= 21; ++k) {
            const ws::Object* cell = Find("BoardCell" + std::to_string(k));
            if (!cell)
                continue;
            const float y = cell->Transform().GetScreenRect().y;
            if (top < 0)
                top = y;
            columns += y == top ? 1 : 0;
        }
        return columns;
    }
    // On a phone and upright on a tablet the tray and the board keep the
    // screen's margin from both sides, as much on the left as on the right;
    // only a phone's board of two columns of cards too wide for it comes
    // nearer, and a tablet's tray whose four cards must be wider than the
    // width between the margins leaves them (a week of long words), yet
    // stays clear of the sides. Upright on a tablet the tray keeps the
    // margin from the bottom edge too.
    void ExpectEvenMargins(const std::string& where) {
        const ws::LayoutClass layout = ClassOf(GetParam());
        if (layout == ws::LayoutClass::LandscapeTablet)
            return;
        const float width = static_cast<float>(GetParam().width);
        const float unit = static_cast<float>(std::min(GetParam().width, GetParam().height)) / 1536;
        const float margin = 40 * unit;
        const ws::Rect board = Find("CorkBoard")->Transform().GetScreenRect();
        const ws::Rect tray = Find("SendHomeCell")->Transform().GetScreenRect();
        if (layout == ws::LayoutClass::PortraitTablet) {
            EXPECT_GE(tray.y, margin - 1) << where << ": the tray is near the bottom edge";
            EXPECT_NEAR(tray.x, width - tray.x - tray.w, 1.5f) << where;
            const float card = Find("HomeCell1")->Transform().GetScreenRect().w;
            // Four cards of 350 units and their gaps fill the width between the margins.
            const bool widerCards = card > 351 * unit;
            EXPECT_GE(tray.x, (widerCards ? 12 : 40) * unit - 1) << where << ": the tray is near the sides";
            return;
        }
        float right = board.x + board.w;
        for (const char* button : {"BoardUpButton", "BoardDownButton"})
            if (const ws::Object* shown = Find(button)) {
                const ws::Rect r = shown->Transform().GetScreenRect();
                right = std::max(right, r.x + r.w);
            }
        const float left = std::min(board.x, tray.x);
        EXPECT_NEAR(left, width - right, 1.5f) << where;
        if (ColumnsShown() > 2 || board.w + 2 * margin <= width) {
            EXPECT_GE(left, margin - 1) << where;
        }
    }
    // A teacher's week of sixteen words as wide as a week may have (a word
    // card of the landscape tablet takes them at 40 units in 320): upright
    // on a tablet its cards are wider than four fit between the margins, and
    // the tray still keeps clear of the sides and the bottom edge.
    void ExpectTheWidestWordsToKeepTheTrayOnTheScreen() {
        const ws::FontMetrics& metrics = ws::FontMetrics::Current();
        const auto width = [&metrics](const std::string& word) {
            return metrics.LineWidth("Andika-Bold", 40, word);
        };
        // Of the words of m's then i's that fit, the widest.
        std::string widest;
        for (std::string ms = "m"; width(ms) <= 320; ms += "m") {
            std::string word = ms;
            while (width(word + "i") <= 320)
                word += "i";
            if (width(word) > width(widest))
                widest = word;
        }
        std::vector<std::string> words;
        for (char first = 'a'; words.size() < 16; ++first)
            words.push_back(first + widest.substr(1));
        BNF_Level* level = nullptr;
        for (BNF_Level& open : *ApplicationModel::BNF_Levels)
            if (!level && open.type == 3)
                level = &open;
        ASSERT_NE(level, nullptr);
        const std::vector<std::string>* own = level->OS_words;
        level->OS_words = &words;
        ApplicationModel::BNF_CurrentLevel = level;
        Run("load 5");
        EXPECT_GT(Find("HomeCell1")->Transform().GetScreenRect().w, 351 * GetParam().width / 1536.0f);
        ExpectEvenMargins("the widest words");
        Run("load 0");
        level->OS_words = own;
    }
};

TEST_P(OpenSortWeeks, EveryWeekFitsEmptyAndFullAtEveryScroll) {
    StartAt(GetParam(), WordStudyConfig());
    for (BNF_Level& level : *ApplicationModel::BNF_Levels) {
        if (level.type != 3)
            continue;
        const std::string week = "open sort week " + std::to_string(level.weekNumber);
        SCOPED_TRACE(week);
        ApplicationModel::BNF_CurrentLevel = &level;
        Run("load 5");
        ExpectEvenMargins(week);
        CheckEveryScroll(week);
        int cell = 0;
        for (const std::string& word : *level.OS_words)
            (*level.OS_droppedWords)[word] = cell++;
        level.progress = 2;
        Run("load 5");
        CheckEveryScroll(week + " full");

        // Turned, the board keeps its columns (the phone's other class).
        const int columns = ColumnsShown();
        Run("resize " + std::to_string(GetParam().height) + " " + std::to_string(GetParam().width));
        if (ws::IsPhone(ClassOf(GetParam()))) {
            EXPECT_EQ(ColumnsShown(), columns);
        }
        Run("resize " + std::to_string(GetParam().width) + " " + std::to_string(GetParam().height));
        level.OS_droppedWords->clear();
        level.progress = 0;
    }
    checker->Report();
    if (ClassOf(GetParam()) == ws::LayoutClass::PortraitTablet)
        ExpectTheWidestWordsToKeepTheTrayOnTheScreen();
}

INSTANTIATE_TEST_SUITE_P(Shapes, OpenSortWeeks, ::testing::ValuesIn(TheShapes), ShapeTestName);

} // namespace
} // namespace shapes
