/*
 * Pins the exact clip names that ClipNames builds, for words and hints, sorts, general cues and
 * focus names. Each name is a lookup key, so one changed character fails here.
 */
#include "tools/ClipNames.h"

#include <gtest/gtest.h>

namespace {

TEST(ClipNames, BuildTheNamesTheGameQuotes) {
    using Kind = ClipNames::LxcKind;
    EXPECT_EQ(ClipNames::LxcClip(6, Kind::Word, "bird"), "Audio/LXC/Week_6/QV_LXC_W6_60_bird");
    EXPECT_EQ(ClipNames::LxcClip(6, Kind::FirstHint, "bird"), "Audio/LXC/Week_6/QV_LXC_W6_WA1_80_bird");
    EXPECT_EQ(ClipNames::LxcClip(6, Kind::SecondHint, "bird"), "Audio/LXC/Week_6/QV_LXC_W6_WA2_90_bird");
    // A sound base ends in an underscore and the caller appends the word, as the week 7 case does
    // with "too".
    EXPECT_EQ(ClipNames::ClosedSortSoundBase(23), "Audio/BNF/Week_23/QV_Closed_W23_130_");
    EXPECT_EQ(ClipNames::OpenSortSoundBase(29), "Audio/BNF/Week_29/QV_Open_W29_170_");
    EXPECT_EQ(ClipNames::OpenSortSoundBase(7) + "too", "Audio/BNF/Week_7/QV_Open_W7_170_too");
    EXPECT_EQ(ClipNames::ClosedSortWrongAnswer(23), "Audio/BNF/Week_23/QV_Closed_W23_Wrong_Answer_150");
    EXPECT_EQ(ClipNames::ClosedSortWrongAnswer(3), "Audio/BNF/Week_3/QV_Closed_W3_Wrong_Answer_150");
    EXPECT_EQ(ClipNames::GeneralCue("Home_Help_10"), "Audio/General/QV_Home_Help_10");
}

// In "  Next \n page " the outer gaps vanish and the inner run of three characters becomes one
// underscore. A name with no letter or digit gives an empty string, not a bare prefix.
TEST(ClipNames, FocusNamesKeepLettersAndDigitsWithOneUnderscoreForEachGap) {
    const std::pair<const char*, const char*> names[] = {
        {"Home", "Audio/General/QV_Name_Home"},
        {"Week 6", "Audio/General/QV_Name_Week_6"},
        {"Lexicrane!", "Audio/General/QV_Name_Lexicrane"},
        {"  Next \n page ", "Audio/General/QV_Name_Next_page"},
        {"../x", "Audio/General/QV_Name_x"},
        {"!?", ""},
        {"", ""},
    };
    for (const auto& [name, clip] : names)
        EXPECT_EQ(ClipNames::FocusName(name), clip) << name;
    EXPECT_EQ(ClipNames::JarLabelName("o_e"), "Audio/General/QV_Name_Jar_o_e");
    EXPECT_EQ(ClipNames::JarLabelName("1"), "Audio/General/QV_Name_Jar_1");
}

} // namespace
