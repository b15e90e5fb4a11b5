// Every closed-sort week on a phone, sideways and upright: the waiting words
// as large as a child reads words and drags tiles, the word each jar writes
// as large as labels, and the card of a jar's words as large as the words
// waiting, whatever the length of the week's words.

#include "AppScenario.h"
#include "ShapeTable.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Level.h"
#include "Scripts/OrderedMap.h"

#include "Grabble/Scripts/DragAndDropItem.h"
#include "platform/app/SceneQuery.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace shapes {
namespace {

constexpr Shape Phones[] = {{1334, 750, 2}, {750, 1334, 2}, {2340, 1080, 3}, {1080, 2340, 3}};

class ClosedSortPhoneWeeks : public scenario::AppScenario {
protected:
    struct Sizes {
        float word = 1e9f;
        float tile = 1e9f;
        float jarWord = 1e9f;
        int tiles = 0;
        int jarWords = 0;
        // The card of a jar's words: its words and its buttons.
        float cardWord = 1e9f;
        float cardButton = 1e9f;
        int cardWords = 0;
    };

    Sizes Measure(double ratio) {
        Sizes sizes;
        const ws::Vec2 screen{static_cast<float>(driver->GetEngine().ScreenWidth()),
                              static_cast<float>(driver->GetEngine().ScreenHeight())};
        const float r = static_cast<float>(ratio);
        ws::VisitDrawnObjects(driver->GetEngine().GetScene(), [&](ws::Layer&, ws::Object& object) {
            const ws::Rect rect = object.Transform().GetScreenRect();
            const std::string path = ws::SceneQuery::PathOf(object);
            const bool onCard = path.find("JarWordsPopover/") != std::string::npos;
            if (onCard && object.GetComponent<ws::Button>()) {
                sizes.cardButton = std::min(sizes.cardButton, std::min(rect.w, rect.h) / r);
                EXPECT_TRUE(rect.x >= -1 && rect.y >= -1 &&
                            rect.x + rect.w <= static_cast<float>(screen.x) + 1 &&
                            rect.y + rect.h <= static_cast<float>(screen.y) + 1)
                    << path << " is cut off";
            }
            if (object.GetComponent<DragAndDropItem>()) {
                sizes.tile = std::min(sizes.tile, std::min(rect.w, rect.h) / r);
                ++sizes.tiles;
            }
            const auto* text = object.GetComponent<ws::Text>();
            if (!text || text->text.empty())
                return;
            const float em = ws::SceneQuery::FontPixels(*text) / r;
            if (onCard && object.GetName() == "Word") {
                sizes.cardWord = std::min(sizes.cardWord, em);
                ++sizes.cardWords;
            } else if (object.GetComponentInParent<DragAndDropItem>())
                sizes.word = std::min(sizes.word, em);
            else if (path.find("JarWords") != std::string::npos) {
                sizes.jarWord = std::min(sizes.jarWord, em);
                ++sizes.jarWords;
            }
        });
        return sizes;
    }
};

// A teacher's week whose words are as wide as a week may have (a word card
// of the tablet takes them at 64 units in 280), in the place of week 3.
void GiveWeek3TheWidestWords(OrderedMap<std::string, std::string>& words, std::vector<std::string>& labels) {
    const ws::FontMetrics& metrics = ws::FontMetrics::Current();
    labels = {"o_e", "oa"};
    std::string widest = "ome";
    while (metrics.LineWidth("Andika", 64, "m" + widest) <= 280)
        widest = "m" + widest;
    for (const std::string& word :
         std::vector<std::string>{widest, "b" + widest.substr(1), "boat", "coat", "hope"})
        words[word] = word.find("oa") != std::string::npos ? "oa" : "o_e";
    for (BNF_Level& level : *ApplicationModel::BNF_Levels)
        if (level.weekNumber == 3) {
            level.CS_words = &words;
            level.CS_containerLabels = &labels;
        }
}

TEST_F(ClosedSortPhoneWeeks, EveryWeekShowsItsWordsLargeEnough) {
    OrderedMap<std::string, std::string> widestWords;
    std::vector<std::string> twoLabels;
    for (const Shape& phone : Phones) {
        StopApp();
        pixelRatio = phone.ratio;
        StartApp(WordStudyConfig(), 7, phone.width, phone.height);
        for (const bool widest : {false, true}) {
            if (widest)
                GiveWeek3TheWidestWords(widestWords, twoLabels);
            int weeks = 0;
            for (BNF_Level& level : *ApplicationModel::BNF_Levels) {
                if (!level.CS_words || !level.CS_containerLabels)
                    continue;
                ++weeks;
                const std::string where = NameOf(phone) + " week " + std::to_string(level.weekNumber) +
                                          (widest ? " of the widest words" : "");
                ApplicationModel::BNF_CurrentLevel = &level;
                Run("load 4");
                Run("wait 0.5");
                // A week's words share one font, so the words shown stand for
                // those still waiting.
                const Sizes waiting = Measure(phone.ratio);
                EXPECT_GT(waiting.tiles, 0) << where;
                EXPECT_GE(waiting.word + 0.05f, MinWord) << where;
                EXPECT_GE(waiting.tile + 0.05f, MinDraggedTile) << where;

                // Every word sorted: each jar shows what it holds.
                for (const auto& [word, value] : *level.CS_words)
                    level.CS_pickedWords->push_back(word);
                Run("load 4");
                Run("wait 0.5");
                const Sizes sorted = Measure(phone.ratio);
                EXPECT_GE(sorted.jarWords, static_cast<int>(level.CS_containerLabels->size())) << where;
                EXPECT_GE(sorted.jarWord + 0.05f, MinLabel) << where;
                // Each jar's card shows all its words as large as words
                // waiting, and buttons a finger hits.
                for (std::size_t k = 1; k <= level.CS_containerLabels->size(); ++k) {
                    Run("tap Jar" + std::to_string(k));
                    const Sizes card = Measure(phone.ratio);
                    EXPECT_GT(card.cardWords, 0) << where << " jar " << k;
                    EXPECT_GE(card.cardWord + 0.05f, MinWord) << where << " jar " << k;
                    EXPECT_GE(card.cardButton + 0.05f, MinTarget) << where << " jar " << k;
                    Run("key Escape");
                }
                level.CS_pickedWords->clear();
            }
            EXPECT_GE(weeks, 5) << NameOf(phone);
        }
    }
}

} // namespace
} // namespace shapes
