#pragma once

#include "Scripts/OrderedMap.h"

#include <string>
#include <vector>

// The drawing loops of the level catalogue (choose distinct words, shuffle
// distinct tiles) only end on consistent content, and the game screens assume
// it too. The app checks the compiled tables before anything else and refuses
// to start when a check fails. Each message names the table, the row (index
// and week) and the word or tile at fault.

// The word-building tables, in the shape of LXC_Data.
struct LXC_Tables {
    std::vector<int> weekNumbers;
    std::vector<int> levelTypes;
    std::vector<std::vector<std::string>> tiles;
    std::vector<OrderedMap<std::string, std::vector<std::string>>> words;
};

// The sorting tables, in the shape of BNF_Data.
struct BNF_Tables {
    std::vector<int> weekNumbers;
    std::vector<int> levelTypes;
    std::vector<int> csWeekNumbers;
    std::vector<std::vector<std::string>> csContainerLabels;
    std::vector<OrderedMap<std::string, std::string>> csLevelWords;
    std::vector<int> osWeekNumbers;
    std::vector<std::vector<std::string>> osLevelWords;
};

// Copies of the compiled tables, for tests that break one entry.
LXC_Tables CompiledLXC_Tables();
BNF_Tables CompiledBNF_Tables();

// Each returns one message per fault; an empty list means the tables are fine.
std::vector<std::string> ValidateLXC_Tables(const LXC_Tables& tables);
std::vector<std::string> ValidateBNF_Tables(const BNF_Tables& tables);

// Checks the compiled LXC_Data and BNF_Data.
std::vector<std::string> ValidateContentTables();
