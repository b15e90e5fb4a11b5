#pragma once

#include "Scripts/OrderedMap.h"

#include <optional>
#include <string>
#include <vector>

// One sorting level: a closed sort (type 4, words into labelled jars) or an
// open sort (type 3, words onto the cork board). The fields of the other kind
// stay empty: null pointers and empty optionals. Levels live in the catalogue
// and are changed in place; copying one is a mistake, so only moving is
// allowed.
class BNF_Level {
public:
    BNF_Level(int myType, int myWeekNumber);

    BNF_Level(const BNF_Level&) = delete;
    BNF_Level& operator=(const BNF_Level&) = delete;
    BNF_Level(BNF_Level&&) = default;
    BNF_Level& operator=(BNF_Level&&) = default;

    int weekNumber = 0;
    // 0 not started, 1 started, 2 complete.
    int progress = 0;
    // 4 closed sort, 3 open sort.
    int type = 0;
    // The clip of a word is this prefix followed by the word.
    std::string soundBaseUrl;
    // A teacher's week: shown in place of "Week N", and the closed sort's
    // wrong-jar cue. Both empty for a built-in week.
    std::string title;
    std::string wrongAnswerClip;

    // Closed sort. The labels and the word map are the content table's own.
    const std::vector<std::string>* CS_containerLabels = nullptr;
    const OrderedMap<std::string, std::string>* CS_words = nullptr;
    std::optional<std::vector<std::string>> CS_pickedWords;

    // Open sort. The word list is the content table's own; the dropped words
    // map each pinned word to its board cell, in the order they were pinned.
    const std::vector<std::string>* OS_words = nullptr;
    std::optional<OrderedMap<std::string, int>> OS_droppedWords;
};
