// The level choices after a rotation: opened again in the new class's pages.

#include "AppScenario.h"

#include <gtest/gtest.h>

#include <string>

namespace shapes {
namespace {

class LevelChoiceRotation : public scenario::AppScenario {
protected:
    int ShownLevelButtons() {
        int shown = 0;
        for (int k = 1; k <= 40; ++k)
            shown += Shown("LevelButton" + std::to_string(k)) ? 1 : 0;
        return shown;
    }
};

TEST_F(LevelChoiceRotation, TheSortingChoiceOpensAgainInTheNewPages) {
    pixelRatio = 2;
    StartApp(WordStudyConfig(), 3, 750, 1334);
    Run("tap SortingButton");
    Run("wait 0.5");
    EXPECT_EQ(ShownLevelButtons(), 18);
    const std::size_t before = trace.size();
    Run("resize 1334 750");
    Run("wait 0.5");
    EXPECT_EQ(Screen(), 2);
    EXPECT_EQ(ShownLevelButtons(), 12);
    bool reopened = false;
    for (std::size_t i = before; i < trace.size(); ++i)
        reopened = reopened || trace[i].find(" scene 2") != std::string::npos;
    EXPECT_TRUE(reopened);
    // A resize within the class keeps the screen as it is.
    const std::size_t after = trace.size();
    Run("resize 1400 750");
    Run("wait 0.5");
    for (std::size_t i = after; i < trace.size(); ++i)
        EXPECT_EQ(trace[i].find(" scene "), std::string::npos) << trace[i];
}

} // namespace
} // namespace shapes
