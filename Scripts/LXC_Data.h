#pragma once

#include "Scripts/OrderedMap.h"

#include <string>
#include <vector>

// The word-building content: four arrays parallel by row, row i describing
// word-building level i. A word table maps each word to the tiles that build
// it, in the order the tables list them. Nothing modifies these arrays; the
// level catalogue refers to the word tables directly.
class LXC_Data {
public:
    static const std::vector<int> WeekNumbers;
    static const std::vector<int> LevelTypes;
    static const std::vector<std::vector<std::string>> Tiles;
    static const std::vector<OrderedMap<std::string, std::vector<std::string>>> LXC_Words;
};
