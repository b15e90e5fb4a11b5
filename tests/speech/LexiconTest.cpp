/*
 * Tests the pronunciation lexicon by running the real speech generator in its look-up mode and
 * reading what it prints. RunLookup starts the process and gathers its output; SpokenPhones turns
 * that output into a map from word to phones. Some tests pin chosen words, one gives the generator
 * faulty lexicons, and the last compares every respelled entry of the real lexicon with what is
 * spoken.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <unistd.h>

namespace {

// Runs the clip generator's look-up: for each word, the phones the
// synthesiser says for it, with the lexicon of overrides applied.
std::string RunLookup(const std::string& lexicon, const std::string& words, int* status = nullptr) {
    // The paths are quoted because they may hold spaces. The words are not, so the shell passes
    // each as its own argument. Joining standard error to the output lets the tests read the
    // generator's complaints.
    const std::string command = std::string("\"") + WS_PYTHON + "\" \"" + WS_SPEECH_GENERATOR +
                                "\" --lexicon \"" + lexicon + "\" --lookup " + words + " 2>&1";
    std::string output;
    // If the shell cannot be started, the output is empty and `status` keeps the caller's value.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    // This is the wait status, not the plain exit code, so compare it with zero and nothing finer.
    const int result = pclose(pipe);
    if (status != nullptr)
        *status = result;
    return output;
}

std::map<std::string, std::string> SpokenPhones(const std::string& words) {
    std::map<std::string, std::string> phones;
    const std::string output = RunLookup(WS_SPEECH_LEXICON, words);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        // The marker is seven characters long, hence the + 7 below. A line without it, such as a
        // warning, is skipped.
        const std::size_t says = line.find(" says: ");
        if (says != std::string::npos)
            phones[line.substr(0, says)] = line.substr(says + 7);
    }
    // With no phones found, the raw output is kept under a key that is no word. The map is then
    // never empty, so the tests can print `phones.begin()->second` when a word is missing and show
    // the generator's own error.
    if (phones.empty())
        phones["(output)"] = output;
    return phones;
}

TEST(Lexicon, TheSynthesiserSaysTheOverriddenWordsAsIntended) {
    const auto phones = SpokenPhones("retile uselessly reptile");
    ASSERT_EQ(phones.count("retile"), 1u) << phones.begin()->second;
    // "re-tile", not "reptile"; "use-less-ly" in three syllables.
    EXPECT_EQ(phones.at("retile"), "r iy t ay l");
    EXPECT_EQ(phones.at("uselessly"), "y uw s l ax s l iy");
    EXPECT_EQ(phones.at("reptile"), "r eh p t ay l");
}

TEST(Lexicon, TheWordsHeardAsOtherWordsAreSaidAsIntended) {
    const auto phones = SpokenPhones("detail fear feared unzip forgetfully");
    ASSERT_EQ(phones.count("detail"), 1u) << phones.begin()->second;
    // "detail" no longer as "betrayal": a full first vowel.
    EXPECT_EQ(phones.at("detail"), "d iy t ey l");
    EXPECT_EQ(phones.at("fear"), "f iy r");
    // An entry of the family does not change the other words.
    EXPECT_EQ(phones.at("feared"), "f ih r d");
    EXPECT_EQ(phones.at("unzip"), "ah n z ih p");
    EXPECT_EQ(phones.at("forgetfully"), "f er g eh t f ax l iy");
}

TEST(Lexicon, AFaultyEntryStopsTheGeneratorWithItsLine) {
    struct Case {
        const char* line;
        const char* message;
    };
    // Other builds on the machine run this test too: the file is this process's own.
    const std::string path = ::testing::TempDir() + "ws_lexicon_test_" + std::to_string(::getpid()) + ".txt";
    // Each case holds a single fault, and the message need only contain the given fragment.
    for (const Case& c :
         {Case{"hope | hh ow p | -", "bad syllable"}, Case{"hope | hh ow p 1 | - | fast", "rate"},
          Case{"hope | hh ow p 1 | - | 3", "rate"}, Case{"hope | - | -", "changes nothing"},
          Case{"hope | - | - | lead=2", "lead"}, Case{"hope | - | - | fade-out=", "fade-out"},
          Case{"hope | - | - | carrier-elsewhere", "carrier"},
          Case{"hope | - | - | fade-in=0.02", "fade-in is for a word cut from a carrier"},
          Case{"hope | hh ow p 2 | -", "secondary stress"},
          Case{"hope | - | - | length=0:0.8", "length=PHONE:FACTOR"},
          Case{"hope | - | - | length=2:3", "length=PHONE:FACTOR"},
          Case{"hope | - | - | hold=2", "hold=PHONE:SECONDS"},
          Case{"hope | - | - | end-fade=3:0.1", "end-fade=SECONDS"},
          Case{"hope hh ow p 1", "expected word | syllables | respelling"}}) {
        std::ofstream(path) << "# a comment\n" << c.line << "\n";
        int status = 0;
        const std::string output = RunLookup(path, "hope", &status);
        EXPECT_NE(status, 0) << c.line;
        EXPECT_NE(output.find("line 2"), std::string::npos) << c.line << ": " << output;
        EXPECT_NE(output.find(c.message), std::string::npos) << c.line << ": " << output;
    }
    std::remove(path.c_str());
}

// Reads the lexicon with a small parser of its own, so the expected phones do not come from the
// generator under test.
TEST(Lexicon, EveryEntrysPhonesAreWhatTheSynthesiserSays) {
    std::ifstream in(WS_SPEECH_LEXICON);
    ASSERT_TRUE(in);
    std::map<std::string, std::string> expected;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string word, syllables;
        std::getline(fields, word, '|');
        std::getline(fields, syllables, '|');
        // "-": the entry keeps the synthesiser's pronunciation and sets only a rate.
        if (syllables.find_first_not_of(" -") == std::string::npos)
            continue;
        std::istringstream tokens(syllables);
        std::string token, phones;
        while (tokens >> token) {
            // Syllable breaks and stress digits are not part of the printed phones, so "hh ow p 1"
            // is compared as "hh ow p".
            if (token == "/" || token == "0" || token == "1" || token == "2")
                continue;
            phones += (phones.empty() ? "" : " ") + token;
        }
        // The field still ends in the space before the bar; "hope " would not match the key "hope"
        // that SpokenPhones makes.
        word.erase(word.find_last_not_of(' ') + 1);
        expected[word] = phones;
    }
    // Without this, a lexicon with no respelled entry would pass with nothing compared.
    ASSERT_FALSE(expected.empty());
    std::string words;
    for (const auto& [word, phones] : expected)
        words += word + " ";
    // All the words go to one run of the generator, which spares starting a process for each.
    const auto spoken = SpokenPhones(words);
    for (const auto& [word, phones] : expected) {
        // Stops here for a missing word, since `at` below would throw.
        ASSERT_EQ(spoken.count(word), 1u) << word;
        EXPECT_EQ(spoken.at(word), phones) << word;
    }
}

} // namespace
