#pragma once

#include <cstddef>
#include <string_view>

// The limits every level's content keeps, built in or a teacher's: the game
// screens are laid out for them, and the catalogue's drawing loops end only
// on content within them.
namespace ContentRules {

// Word building: the words one play asks, each with its own screen.
constexpr bool IsWordBuildingType(int type) {
    return type == 12 || type == 16 || type == 20;
}
// The tile tray: three rows of six slots.
constexpr std::size_t MostTrayTiles = 18;

// Closed sort: the jars of the screen, the word tray's slots (three rows of
// six) and the word cards one jar shows.
constexpr std::size_t FewestJars = 2;
constexpr std::size_t MostJars = 5;
constexpr std::size_t MostClosedSortWords = 18;
constexpr std::size_t MostWordsInOneJar = 8;

// Open sort: the cork board and its home cells hold sixteen words. The
// board has more cells than that (three columns of seven on a tablet), so
// that a child's groups may stand apart.
constexpr std::size_t OpenSortWords = 16;
constexpr int OpenSortBoardCells = 21;

// The longest word, tile, jar label and title, in characters; what fits on
// the screens is checked with the font as well.
constexpr std::size_t LongestWord = 16;
constexpr std::size_t LongestTitle = 14;

} // namespace ContentRules
