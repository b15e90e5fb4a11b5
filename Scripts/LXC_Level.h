#pragma once

#include "Scripts/OrderedMap.h"

#include <optional>
#include <string>
#include <vector>

// One word-building level: its content (from a row of LXC_Data) and the
// child's play state on it. Levels live in the catalogue and are changed in
// place; copying one is a mistake, so only moving is allowed.
class LXC_Level {
public:
    using WordTable = OrderedMap<std::string, std::vector<std::string>>;

    // Picks the words of the first play. `myAllWords` is kept by address: it is
    // a content-table row, which lives for the process.
    LXC_Level(int myType, int myWeekNumber, const WordTable& myAllWords);
    LXC_Level(int myType, int myWeekNumber, const WordTable&& myAllWords) = delete;

    LXC_Level(const LXC_Level&) = delete;
    LXC_Level& operator=(const LXC_Level&) = delete;
    LXC_Level(LXC_Level&&) = default;
    LXC_Level& operator=(LXC_Level&&) = default;

    // Chooses `type` distinct words in random order and asks the first.
    void SetRandomWords();
    // Replaces `tileStrings` by a random permutation of itself.
    void SetRandomTiles();
    // The position of `currentWord` in `words`, or -1.
    int CurrentWordIndex() const;
    // The tiles that build `currentWord`; empty when it is not in the table.
    const std::vector<std::string>& GetTilesForCurrentWord() const;

    int weekNumber = 0;
    // 0 not started, 1 started, 2 complete.
    int progress = 0;
    // Words asked per play: 12, 16 or 20.
    int type = 0;
    // Built-in weeks name their clips from the week number, so this stays
    // empty; a teacher's week names them with this prefix (ClipNames::LxcClip).
    std::optional<std::string> soundBaseUrl;
    // A teacher's week: shown in place of "Week N". Empty for a built-in week.
    std::string title;
    std::vector<std::string> tileStrings;
    std::vector<std::string> words;
    std::string currentWord;
    // The content table's word table for this level; never null, never modified.
    const WordTable* allWords = nullptr;
};
