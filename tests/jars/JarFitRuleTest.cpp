#include "Scripts/JarFitRule.h"
#include "Scripts/BNF_Data.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct FitCase {
    const char* word;
    const char* value;
    const char* label;
    bool fits;
};

// Words of the sorting content (and a few made-up neighbours) against the
// three rules: value, gap and count.
const FitCase fitCases[] = {
    // Value rule: the value and the label compared exactly.
    {"know", "ow", "ow", true},
    {"know", "ow", "oa", false},
    {"my", "y", "y", true},
    {"family", "y", "Y", false},
    {"sea", "ea", "e", false},
    // Gap rule: the label's first and third characters two letters apart;
    // the value is not read.
    {"whole", "o_e", "o_e", true},
    {"boast", "oa", "o_e", false},
    {"stone", "ow", "o_e", true},
    {"these", "e_e", "e_e", true},
    {"tree", "ee", "e_e", false},
    {"write", "i_e", "i_e", true},
    {"might", "igh", "i_e", false},
    {"ox", "o_e", "o_e", false},
    {"whole", "o_e", "o_", false},
    // Count rule: two vowels with exactly n other characters between them,
    // and the value reads n.
    {"lizard", "1", "1", true},
    {"until", "2", "2", true},
    {"until", "2", "1", false},
    {"reread", "1", "1", true},
    {"ribbon", "2", "2", true},
    {"seldom", "2", "2", true},
    {"seldom", "1", "1", false},
    {"lizard", "2", "2", false},
    {"lizard", "1", "2", false},
    {"lizard", "one", "1", false},
    // "y" is no vowel: only "e" is, so there is no pair.
    {"byte", "1", "1", false},
    // Capitals are no vowels: "Until" has only the "i".
    {"Until", "2", "2", false},
    {"lIzard", "1", "1", false},
    // Vowels that stand together have no consonant between them.
    {"boat", "1", "1", false},
    {"boat", "2", "2", false},
    {"read", "1", "1", false},
};

TEST(JarFitRule, DecidesByTheFirstRuleTheLabelMeets) {
    for (const FitCase& c : fitCases)
        EXPECT_EQ(JarFitRule::Fits(c.word, c.value, c.label), c.fits)
            << c.word << " (" << c.value << ") in jar " << c.label;
}

TEST(JarFitRule, EveryWordOfTheClosedSortsFitsItsOwnJarAndNoOther) {
    ASSERT_EQ(BNF_Data::CS_LevelWords.size(), BNF_Data::CS_ContainerLabels.size());
    for (std::size_t row = 0; row < BNF_Data::CS_LevelWords.size(); ++row) {
        SCOPED_TRACE("week " + std::to_string(BNF_Data::CS_WeekNumbers[row]));
        for (const auto& [word, value] : BNF_Data::CS_LevelWords[row])
            for (const std::string& label : BNF_Data::CS_ContainerLabels[row])
                EXPECT_EQ(JarFitRule::Fits(word, value, label), label == value)
                    << word << " in jar " << label;
    }
}

} // namespace
