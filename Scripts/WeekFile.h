#pragma once

#include "Scripts/OrderedMap.h"

#include <string>
#include <string_view>
#include <vector>

// A teacher's week file: UTF-8 text a teacher writes in any editor, one or
// more weeks, each a block that begins with its title line. The format is
// described for teachers in docs/weeks.md:
//
//   # A comment line.
//   week: Bossy R
//   activity: word building, 12 words
//   bird = b ir d
//   extra tiles: ar or
//   say: chirp = churp
//
// Reading a file checks every week by the rules of the built-in content
// (ContentRules.h). A week that breaks one is refused with one problem per
// fault, each naming the file, the line and the rule; the file's other weeks
// are kept.

enum class WeekActivity { WordBuilding, ClosedSort, OpenSort };

struct TeacherWeek {
    // Shown in place of "Week N": on the level button and in the screen's title.
    std::string title;
    WeekActivity activity = WeekActivity::WordBuilding;
    // The level type: 12, 16 or 20 words a play; 4 a closed sort, 3 an open sort.
    int type = 0;
    // The line of its "week:" line, from 1.
    int line = 0;

    // Word building: each word with its tiles in order, and the tray (every
    // tile a word uses, in order of first use, then the extra tiles).
    OrderedMap<std::string, std::vector<std::string>> words;
    std::vector<std::string> tiles;
    std::vector<std::string> extraTiles;

    // Closed sort: the jar labels in jar order, and each word with its jar.
    std::vector<std::string> jarLabels;
    OrderedMap<std::string, std::string> jarWords;

    // Open sort: the sixteen words.
    std::vector<std::string> openWords;

    // What the speech synthesiser says in place of a word it says badly.
    OrderedMap<std::string, std::string> sayAs;

    // Every word of the week, in file order.
    std::vector<std::string> AllWords() const;
};

struct WeekFileReport {
    std::vector<TeacherWeek> weeks;
    // "FILE line N: what is wrong, and what to do", in file order.
    std::vector<std::string> problems;
};

// Reads and checks the weeks of one file; `fileName` begins every problem.
WeekFileReport ReadWeekFile(std::string_view text, const std::string& fileName);

// The text of a week file holding `weeks`, in the form ReadWeekFile reads
// back to the same weeks.
std::string WriteWeekFile(const std::vector<TeacherWeek>& weeks);

// What the activity line says for a week ("word building, 12 words").
std::string ActivityText(const TeacherWeek& week);
