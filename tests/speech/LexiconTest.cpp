#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Runs the clip generator's look-up: for each word, the phones the
// synthesiser says for it, with the lexicon of overrides applied.
std::map<std::string, std::string> SpokenPhones(const std::string& words) {
    const std::string command = std::string("\"") + WS_PYTHON + "\" \"" + WS_SPEECH_GENERATOR +
                                "\" --lexicon \"" + WS_SPEECH_LEXICON + "\" --lookup " + words + " 2>&1";
    std::map<std::string, std::string> phones;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return phones;
    char buffer[512];
    std::string output;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    pclose(pipe);
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t says = line.find(" says: ");
        if (says != std::string::npos)
            phones[line.substr(0, says)] = line.substr(says + 7);
    }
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
        std::istringstream tokens(syllables);
        std::string token, phones;
        while (tokens >> token) {
            if (token == "/" || token == "0" || token == "1" || token == "2")
                continue;
            phones += (phones.empty() ? "" : " ") + token;
        }
        word.erase(word.find_last_not_of(' ') + 1);
        expected[word] = phones;
    }
    ASSERT_FALSE(expected.empty());
    std::string words;
    for (const auto& [word, phones] : expected)
        words += word + " ";
    const auto spoken = SpokenPhones(words);
    for (const auto& [word, phones] : expected) {
        ASSERT_EQ(spoken.count(word), 1u) << word;
        EXPECT_EQ(spoken.at(word), phones) << word;
    }
}

} // namespace
