#pragma once

// The app's screens by index, and the game screen that plays each type of
// level: the level choices open them so, a finished word-building level
// opens its screen again, and a restored run opens a game screen only for a
// current level of its type.
namespace LevelScreens {

constexpr int Home = 0;
constexpr int WordBuildingChoice = 1;
constexpr int SortingChoice = 2;
constexpr int ClosedSort = 4;
constexpr int OpenSort = 5;
// The game screens follow the choices, up to this one.
constexpr int Last = 7;

constexpr bool IsGameScreen(int screen) {
    return screen > SortingChoice && screen <= Last;
}

// The word-building screen of a level type: 12 -> 3, 16 -> 7, 20 -> 6; -1
// for any other.
constexpr int ForWordBuilding(int type) {
    switch (type) {
    case 12:
        return 3;
    case 16:
        return 7;
    case 20:
        return 6;
    default:
        return -1;
    }
}

// The sorting screen of a level type: 3 (open sort) -> 5, 4 (closed sort)
// -> 4; -1 for any other.
constexpr int ForSorting(int type) {
    switch (type) {
    case 3:
        return OpenSort;
    case 4:
        return ClosedSort;
    default:
        return -1;
    }
}

} // namespace LevelScreens
