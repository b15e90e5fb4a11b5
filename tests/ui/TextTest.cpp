/*
 * Checks the preferred size of a Text and that copying an object keeps the settings of its Text.
 * Sizes come from the font metrics installed for the whole program, or from the headless default
 * when none are, so the tests first pin down the default's arithmetic and then swap in metrics of
 * their own. Whoever installs metrics has to put the default back, or later tests would measure
 * with them.
 */
#include "platform/ui/Text.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/FontMetrics.h"

#include <gtest/gtest.h>

#include <ostream>

namespace ws {
namespace {

struct WidthCase {
    const char* text;
    int fontSize;
    float width;
};

void PrintTo(const WidthCase& c, std::ostream* out) {
    *out << '"' << c.text << "\" at " << c.fontSize;
}

class TextPreferredWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(TextPreferredWidth, IsHalfTheFontSizePerCharacterOfTheWidestLine) {
    Engine engine;
    Text* text = Object::Create("Label")->AddComponent<Text>();
    text->text = GetParam().text;
    text->fontSize = GetParam().fontSize;
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), GetParam().width);
}

// Half the font size times the characters of the longest line: "Week 6" has 6, so 6 * 30 = 180; of
// "ab", "abcd" and "x" the second counts, 4 * 5 = 20. Empty text is 0 wide.
INSTANTIATE_TEST_SUITE_P(HeadlessMetrics, TextPreferredWidth,
                         testing::Values(WidthCase{"", 40, 0}, WidthCase{"ir", 40, 40},
                                         WidthCase{"Week 6", 60, 180},
                                         // Characters, not bytes: "é" is two bytes.
                                         WidthCase{"caf\xc3\xa9", 10, 20}, WidthCase{"ab\nabcd\nx", 10, 20}));

// Its widths tell whether the font name arrived: "Wide" gives 100 per byte whatever the size,
// another name just the font size.
class WideMetrics final : public FontMetrics {
public:
    float LineWidth(std::string_view font, int fontSize, std::string_view line) const override {
        return font == "Wide" ? static_cast<float>(line.size() * 100) : static_cast<float>(fontSize);
    }
    float LineHeight(std::string_view, int fontSize) const override {
        return 2.0f * static_cast<float>(fontSize);
    }
};

TEST(Text, MeasuresWithTheInstalledMetricsUntilTheDefaultIsBack) {
    Engine engine;
    Text* text = Object::Create("Label")->AddComponent<Text>();
    text->text = "abc\nd";
    text->font = "Wide";
    text->fontSize = 10;

    // Has to outlive its installation, as SetCurrent is given its address; the default is put back
    // before the test ends.
    const WideMetrics wide;
    FontMetrics::SetCurrent(&wide);
    // The text is measured line by line: "abc" gives 3 * 100, and two lines of 2 * 10 give a
    // height of 40.
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 300);
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(), 40);
    FontMetrics::SetCurrent(nullptr);
    // Same text, default metrics: 3 * 5 = 15 wide and two lines of 12 high. A size remembered from
    // the first measuring would fail here.
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 15);
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(), 24);
}

// A setting added to Text needs a line in both halves of this test, or a copy that drops it goes
// unnoticed.
TEST(Text, CopiesCarryEveryTextSetting) {
    Engine engine;
    Object* original = Object::Create("Tile");
    Text* text = original->AddComponent<Text>();
    text->text = "oa";
    text->font = "Fonts/Reader";
    text->material = "Fonts/Reader";
    text->fontSize = 72;
    text->color = Color::Rgb255(10, 20, 30);
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->verticalOverflow = VerticalWrapMode::Overflow;
    text->raycastTarget = false;

    const Text* copy = Instantiate(*original)->GetComponent<Text>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->text, "oa");
    EXPECT_EQ(copy->font, "Fonts/Reader");
    EXPECT_EQ(copy->material, "Fonts/Reader");
    EXPECT_EQ(copy->fontSize, 72);
    EXPECT_EQ(copy->color, Color::Rgb255(10, 20, 30));
    EXPECT_EQ(copy->alignment, TextAnchor::MiddleCenter);
    EXPECT_EQ(copy->horizontalOverflow, HorizontalWrapMode::Overflow);
    EXPECT_EQ(copy->verticalOverflow, VerticalWrapMode::Overflow);
    EXPECT_FALSE(copy->raycastTarget);
}

} // namespace
} // namespace ws
