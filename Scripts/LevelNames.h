#pragma once

#include "Scripts/BNF_Level.h"
#include "Scripts/LXC_Level.h"

#include <string>

// What the level buttons and the game screens' titles call a level: "Week "
// and its week for a built-in week, its own title for a teacher's.
inline std::string LevelName(int weekNumber, const std::string& title) {
    return title.empty() ? "Week " + std::to_string(weekNumber) : title;
}
inline std::string LevelName(const LXC_Level& level) {
    return LevelName(level.weekNumber, level.title);
}
inline std::string LevelName(const BNF_Level& level) {
    return LevelName(level.weekNumber, level.title);
}

// A closed sort whose jars count the consonants between two vowels (week 23,
// or a teacher's sort into the jars "1" and "2") rather than name spellings.
bool CountsConsonants(const BNF_Level& level);
