#include "Scripts/LXC_Level.h"

#include "platform/core/Random.h"

#include <algorithm>
#include <cstddef>
#include <set>

namespace {

bool Contains(const std::vector<std::string>& list, const std::string& text) {
    return std::find(list.begin(), list.end(), text) != list.end();
}

} // namespace

LXC_Level::LXC_Level(int myType, int myWeekNumber, const WordTable& myAllWords)
    : weekNumber(myWeekNumber), type(myType), allWords(&myAllWords) {
    SetRandomWords();
}

void LXC_Level::SetRandomWords() {
    const std::vector<std::string> keys = allWords->Keys();
    const int keyCount = static_cast<int>(keys.size());
    // Drawing again until a word is new only ends while unused words remain;
    // the content checks refuse such tables, and the cap keeps a broken table
    // from hanging the app all the same.
    const int count = std::min(type, keyCount);
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        const std::string* word = &keys[static_cast<std::size_t>(ws::Random::Range(0, keyCount))];
        while (Contains(result, *word))
            word = &keys[static_cast<std::size_t>(ws::Random::Range(0, keyCount))];
        result.push_back(*word);
    }
    words = std::move(result);
    currentWord = words.empty() ? std::string() : words.front();
}

void LXC_Level::SetRandomTiles() {
    const int n = static_cast<int>(tileStrings.size());
    // A repeated tile would make the draw loop endless; stop once every
    // distinct tile is in (which is all of them for valid content).
    const int distinct =
        static_cast<int>(std::set<std::string>(tileStrings.begin(), tileStrings.end()).size());
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < distinct; ++i) {
        const std::string* tile = &tileStrings[static_cast<std::size_t>(ws::Random::Range(0, n))];
        while (Contains(result, *tile))
            tile = &tileStrings[static_cast<std::size_t>(ws::Random::Range(0, n))];
        result.push_back(*tile);
    }
    tileStrings = std::move(result);
}

int LXC_Level::CurrentWordIndex() const {
    auto found = std::find(words.begin(), words.end(), currentWord);
    return found == words.end() ? -1 : static_cast<int>(found - words.begin());
}

const std::vector<std::string>& LXC_Level::GetTilesForCurrentWord() const {
    static const std::vector<std::string> none;
    const std::vector<std::string>* tiles = allWords->find(currentWord);
    return tiles == nullptr ? none : *tiles;
}
