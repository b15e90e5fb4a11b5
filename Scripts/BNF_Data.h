#pragma once

#include "Scripts/OrderedMap.h"

#include <string>
#include <vector>

// The sorting content. `WeekNumbers` and `LevelTypes` are parallel by level
// (type 4 is a closed sort, type 3 an open sort); the closed-sort and open-sort
// arrays are parallel within their own group and are joined to the levels by
// week number. Nothing modifies these arrays; the level catalogue refers to
// them directly.
class BNF_Data {
public:
    static const std::vector<int> WeekNumbers;
    static const std::vector<int> LevelTypes;

    static const std::vector<int> CS_WeekNumbers;
    static const std::vector<std::vector<std::string>> CS_ContainerLabels;
    // Word -> label of the jar it belongs in, in the order of the word tiles.
    static const std::vector<OrderedMap<std::string, std::string>> CS_LevelWords;

    static const std::vector<int> OS_WeekNumbers;
    static const std::vector<std::vector<std::string>> OS_LevelWords;
};
