// Every screen and popover opened through the app at every shape of the
// table: every shown object inside the screen, and touch targets, dragged
// tiles and text at least as large as a child needs, in CSS pixels. The
// smallest of each is printed per shape; the designs that do not reach a
// size yet are listed below, and nothing else may fall short.

#include "ShapeScenario.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Level.h"
#include "Scripts/LXC_Level.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace shapes {
namespace {

// Designs that do not reach a size yet, each with its reason: none at
// present. An entry names the class, the screen (-1: any), what falls short
// and a part of the path of the objects concerned.
const std::vector<Shortfall> Known = {};

class ShapeTable : public ShapeScenario, public ::testing::WithParamInterface<Shape> {
protected:
    void Check(const std::string& where) { CheckShape(where); }

    void Start() { StartAt(GetParam(), WordStudyConfig()); }

    // Every page of the level choice that is open.
    void CheckPages(const std::string& where) {
        Check(where);
        for (int page = 2; Shown("NextPageButton") && page < 10; ++page) {
            Run("tap NextPageButton");
            Check(where + " page " + std::to_string(page));
        }
    }
};

TEST_P(ShapeTable, EveryScreenAndPopoverFitsAndIsLargeEnough) {
    Start();
    Run("wait 1");
    Check("home");
    Run("tap InfoButton");
    Check("home info");
    Run("tap InfoDismissButton");

    // Word building: the three screens, playing and finished with the
    // restart popover open.
    for (const int button : {1, 2, 4}) {
        Run("tap WordBuildingButton");
        Run("wait 0.5");
        if (button == 1)
            CheckPages("word-building choice");
        Run("load 1");
        Run("tap LevelButton" + std::to_string(button));
        Run("wait 2");
        const std::string where = "word building " + std::to_string(Screen());
        Check(where);
        ApplicationModel::LXC_CurrentLevel->progress = 2;
        Run("load " + std::to_string(Screen()));
        Run("wait 1");
        Run("tap RestartButton");
        Check(where + " restart");
        Run("tap RestartCancelButton");
        ApplicationModel::LXC_CurrentLevel->progress = 0;
        Run("tap HomeButton");
    }

    Run("tap SortingButton");
    Run("wait 0.5");
    CheckPages("sorting choice");

    // The closed sort, playing and with every word sorted.
    Run("load 4");
    Run("wait 1");
    Check("closed sort");
    BNF_Level* closed = ApplicationModel::BNF_CurrentLevel;
    ASSERT_NE(closed, nullptr);
    for (const auto& [word, value] : *closed->CS_words)
        closed->CS_pickedWords->push_back(word);
    Run("load 4");
    Run("wait 1");
    Check("closed sort sorted");
    // On a phone a jar shows all its words on a card when tapped.
    Run("tap Jar1");
    if (Shown("JarWordsPopover")) {
        Check("closed sort jar words");
        Run("key Escape");
    }
    Run("tap RestartButton");
    Check("closed sort restart");
    Run("tap RestartCancelButton");

    // The open sort, empty and with every word pinned, and its popovers.
    ApplicationModel::BNF_CurrentLevel = nullptr;
    Run("load 5");
    Run("wait 1");
    Check("open sort");
    BNF_Level* open = ApplicationModel::BNF_CurrentLevel;
    ASSERT_NE(open, nullptr);
    int cell = 0;
    for (const std::string& word : *open->OS_words)
        (*open->OS_droppedWords)[word] = cell++;
    open->progress = 2;
    Run("load 5");
    Run("wait 1");
    Check("open sort full");
    // Where the board shows some of its rows, the others as well.
    if (Shown("BoardDownButton")) {
        Run("tap BoardDownButton");
        Check("open sort full scrolled");
    }
    Run("tap CategoriesButton");
    Run("tap Category2");
    Check("open sort categories");
    Run("tap NextButton");
    Run("wait 0.3");
    Check("open sort good job");
    Run("tap GoodJobCloseButton");
    Run("tap RestartButton");
    Check("open sort restart");
    Run("tap RestartCancelButton");
    checker->Report();
}

INSTANTIATE_TEST_SUITE_P(Shapes, ShapeTable, ::testing::ValuesIn(TheShapes), ShapeTestName);

} // namespace

const std::vector<Shortfall>& KnownShortfalls() {
    return Known;
}

} // namespace shapes
