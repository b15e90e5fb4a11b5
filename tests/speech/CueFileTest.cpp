/*
 * Checks the cue file parser on text held in memory. One test parses a good file and reads back
 * its sections. The other feeds Parse one fault at a time and compares the start of its message.
 * Both build their input around the shared Templates text, whose length and last section matter to
 * the cases.
 */
#include "tools/CueFile.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string Templates = "[words]\n"
                              "LXC_60 = {word}\n"
                              "LXC_WA1_80 = Listen: {word}.\n"
                              "LXC_WA2_90 = Let's build {word} together.\n"
                              "Closed_130 = {word}\n"
                              "Open_170 = {word}\n"
                              "[wrong answers]\n"
                              "default = Try another jar.\n";

TEST(CueFile, ReadsCuesEffectsTemplatesAndWrongAnswersPerWeek) {
    CueFile cues;
    std::string error;
    ASSERT_TRUE(cues.Parse(
        "# a comment\n[cues]\nHome_Help_10 = Hi there!\n[effects]\nLXC_Propeller_63 = propeller\n" +
            Templates + "23 = Count the consonants.\n",
        error))
        << error;
    ASSERT_EQ(cues.Cues().size(), 1u);
    EXPECT_EQ(cues.Cues()[0].second, "Hi there!");
    ASSERT_EQ(cues.Effects().size(), 1u);
    EXPECT_EQ(cues.WrongAnswer(23), "Count the consonants.");
    // Week 3 has no line of its own, so it gets the default.
    EXPECT_EQ(cues.WrongAnswer(3), "Try another jar.");
    EXPECT_EQ(CueFile::Fill(cues.WordTemplate(CueFile::LxcSecondHintKey), "bird"),
              "Let's build bird together.");
}

TEST(CueFile, RefusesAFaultyFileNamingTheLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    // Faults in a line name that line. The last two cases are about something absent, so their
    // messages carry no line number.
    const Case cases[] = {
        {"Home_Help_10 = Hi\n" + Templates, "line 1: text before the first [section]"},
        {"[sounds]\n" + Templates, "line 1: unknown section [sounds]"},
        {"[cues]\nHome_Help_10\n" + Templates, "line 2: expected \"name = text\""},
        {"[cues]\nHome_Help_10 =\n" + Templates, "line 2: \"Home_Help_10\" has no text"},
        {"[cues]\nHome Help = Hi\n" + Templates, "line 2: \"Home Help\" is not a cue name"},
        {"[cues]\nA = x\n[effects]\nA = chime\n" + Templates, "line 4: cue A is listed twice"},
        {Templates + "[words]\nLXC_WA1_80 = Try again.\n", "line 10: template LXC_WA1_80 must say the word"},
        {Templates + "[words]\nLXC_70 = {word}\n", "line 10: unknown word template LXC_70"},
        {Templates + "week = x\n", "line 9: a wrong answer is keyed"},
        {"[wrong answers]\ndefault = x\n", "the [words] section lacks LXC_60"},
        {Templates.substr(0, Templates.find("default")), "the [wrong answers] section lacks \"default\""},
    };
    for (const Case& c : cases) {
        CueFile cues;
        std::string error;
        EXPECT_FALSE(cues.Parse(c.text, error)) << c.text;
        // Searching from position 0 makes this a prefix test, so a message may go on after the
        // expected words.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got \"" << error << "\", expected \"" << c.error << "\"";
    }
}

} // namespace
