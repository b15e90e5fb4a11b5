// ws_wordpatterns: prints every word of the content tables with the spelling
// pattern a child meets it with, one a line, as
// "activity<TAB>week<TAB>word<TAB>pattern": word building (LXC) gives the
// tiles that build the word ("s + igh"), the jars (Closed) the label of the
// jar it belongs in, the cork board (Open) no pattern of its own (an empty
// field). Tools that show words to a person (the listening page) read it.

#include "Scripts/BNF_Data.h"
#include "Scripts/LXC_Data.h"

#include <cstdio>
#include <string>

namespace {

void Print(const char* activity, int week, const std::string& word, const std::string& pattern) {
    std::printf("%s\t%d\t%s\t%s\n", activity, week, word.c_str(), pattern.c_str());
}

} // namespace

int main() {
    for (std::size_t row = 0; row < LXC_Data::WeekNumbers.size() && row < LXC_Data::LXC_Words.size(); ++row) {
        for (const auto& [word, tiles] : LXC_Data::LXC_Words[row]) {
            std::string joined;
            for (const std::string& tile : tiles)
                joined += (joined.empty() ? "" : " + ") + tile;
            Print("LXC", LXC_Data::WeekNumbers[row], word, joined);
        }
    }
    for (std::size_t row = 0; row < BNF_Data::CS_WeekNumbers.size() && row < BNF_Data::CS_LevelWords.size();
         ++row) {
        for (const auto& [word, label] : BNF_Data::CS_LevelWords[row])
            Print("Closed", BNF_Data::CS_WeekNumbers[row], word, label);
    }
    for (std::size_t row = 0; row < BNF_Data::OS_WeekNumbers.size() && row < BNF_Data::OS_LevelWords.size();
         ++row) {
        for (const std::string& word : BNF_Data::OS_LevelWords[row])
            Print("Open", BNF_Data::OS_WeekNumbers[row], word, "");
    }
    return 0;
}
