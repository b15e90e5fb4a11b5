/*
 * Lays out short texts with LayOutText and compares the lines it returns, and the place of the
 * first one, with a table of expected results. Each row of the table fills a LayoutCase and one
 * parameterised test body checks them all, so a new case needs only a new row. The headless
 * metrics have fixed widths, so the expected boxes can be worked out by hand.
 */
#include "platform/render/TextLayout.h"

#include "platform/ui/HeadlessFontMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace ws {
namespace {

// Headless metrics at size 10: 5 units a character, lines 12 apart.
struct LayoutCase {
    // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
    // digits and underscores.
    const char* name;
    const char* text;
    TextAnchor alignment;
    HorizontalWrapMode horizontal;
    VerticalWrapMode vertical;
    Rect rect;
    std::vector<std::string> lines;
    // As wide as the text, not the rect: "cat" centred in 100 starts at (100 - 15) / 2 = 42.5.
    Rect firstBox;
};

class TextLayoutCases : public testing::TestWithParam<LayoutCase> {};

TEST_P(TextLayoutCases, LinesAndTheirBoxesFollowAlignmentAndOverflow) {
    const LayoutCase& c = GetParam();
    const HeadlessFontMetrics metrics;
    std::vector<TextLine> out;
    LayOutText(metrics, "", 10, c.text, c.alignment, c.horizontal, c.vertical, c.rect, out);

    std::vector<std::string> texts;
    for (const auto& line : out)
        texts.push_back(line.text);
    EXPECT_EQ(c.lines, texts);
    // An empty result has to end the test here, since the checks below read out[0].
    ASSERT_FALSE(out.empty());
    EXPECT_FLOAT_EQ(c.firstBox.x, out[0].box.x);
    EXPECT_FLOAT_EQ(c.firstBox.y, out[0].box.y);
    EXPECT_FLOAT_EQ(c.firstBox.w, out[0].box.w);
    EXPECT_FLOAT_EQ(c.firstBox.h, out[0].box.h);
}

constexpr auto Wrap = HorizontalWrapMode::Wrap;
constexpr auto Run = HorizontalWrapMode::Overflow;
constexpr auto Cut = VerticalWrapMode::Truncate;
constexpr auto Below = VerticalWrapMode::Overflow;

// "the cat" takes 35 of 40 units and "sat" would make it 55, so the line breaks there; unwrapped
// and centred, the same text starts at (40 - 55) / 2 = -7.5. A height of 25 holds two lines of 12
// but not a third. A height of 6 holds none, yet Cut keeps one, centred at (6 - 12) / 2 = -3.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutCases,
    testing::Values(
        LayoutCase{
            "UpperLeft", "cat", TextAnchor::UpperLeft, Wrap, Cut, {0, 0, 100, 50}, {"cat"}, {0, 38, 15, 12}},
        LayoutCase{"MiddleCenter",
                   "cat",
                   TextAnchor::MiddleCenter,
                   Wrap,
                   Cut,
                   {0, 0, 100, 50},
                   {"cat"},
                   {42.5f, 19, 15, 12}},
        LayoutCase{"LowerRight",
                   "cat",
                   TextAnchor::LowerRight,
                   Wrap,
                   Cut,
                   {-50, -25, 100, 50},
                   {"cat"},
                   {35, -25, 15, 12}},
        LayoutCase{"WrapsAtSpaces",
                   "the cat sat",
                   TextAnchor::UpperLeft,
                   Wrap,
                   Below,
                   {0, 0, 40, 50},
                   {"the cat", "sat"},
                   {0, 38, 35, 12}},
        LayoutCase{"LongWordKeepsALineOfItsOwn",
                   "a hippopotamus b",
                   TextAnchor::UpperLeft,
                   Wrap,
                   Below,
                   {0, 0, 30, 50},
                   {"a", "hippopotamus", "b"},
                   {0, 38, 5, 12}},
        LayoutCase{"OverflowRunsPastTheSides",
                   "the cat sat",
                   TextAnchor::MiddleCenter,
                   Run,
                   Cut,
                   {0, 0, 40, 50},
                   {"the cat sat"},
                   {-7.5f, 19, 55, 12}},
        LayoutCase{"LineBreaksAreKept",
                   "ab\ncde",
                   TextAnchor::UpperRight,
                   Run,
                   Below,
                   {0, 0, 100, 50},
                   {"ab", "cde"},
                   {90, 38, 10, 12}},
        LayoutCase{"TruncateKeepsTheLinesThatFit",
                   "a b c d",
                   TextAnchor::UpperLeft,
                   Wrap,
                   Cut,
                   {0, 0, 5, 25},
                   {"a", "b"},
                   {0, 13, 5, 12}},
        LayoutCase{"TruncateKeepsAtLeastOneLine",
                   "a b",
                   TextAnchor::MiddleLeft,
                   Wrap,
                   Cut,
                   {0, 0, 5, 6},
                   {"a"},
                   {0, -3, 5, 12}},
        LayoutCase{"OverflowKeepsEveryLine",
                   "a b c",
                   TextAnchor::UpperLeft,
                   Wrap,
                   Below,
                   {0, 0, 5, 6},
                   {"a", "b", "c"},
                   {0, -6, 5, 12}}),
    [](const testing::TestParamInfo<LayoutCase>& caseInfo) { return std::string(caseInfo.param.name); });

} // namespace
} // namespace ws
