#include "Screens/LevelPageTable.h"

namespace {

// Tablets held sideways: the grid stays within the central 2048 units below
// the navigation bar, and the page buttons fit beside a full grid of five
// columns even at 4:3.
const std::vector<LevelPageRow> LandscapeTablet = {
    {8, {4, 2, {380, 279}, {70, 110}, 64}},
    {15, {5, 3, {320, 235}, {50, 60}, 52}},
    {25, {5, 5, {290, 213}, {48, 32}, 46}},
};

// Phones held sideways: buttons a finger hits on a small screen, two rows
// under the taller navigation bar, the page buttons below the grid.
const std::vector<LevelPageRow> LandscapePhone = {
    {8, {4, 2, {520, 382}, {80, 70}, 96, 220, PageButtonsPlace::Below}},
    {10, {5, 2, {440, 323}, {50, 60}, 84, 220, PageButtonsPlace::Below}},
    {12, {6, 2, {400, 294}, {40, 60}, 74, 220, PageButtonsPlace::Below}},
};

// Tablets upright: three or four columns down the 1536 units of width.
const std::vector<LevelPageRow> PortraitTablet = {
    {9, {3, 3, {420, 309}, {60, 70}, 68, 150, PageButtonsPlace::Below}},
    {15, {3, 5, {400, 294}, {50, 40}, 60, 150, PageButtonsPlace::Below}},
    {24, {4, 6, {330, 243}, {40, 30}, 52, 150, PageButtonsPlace::Below}},
};

// Phones upright: two or three large columns, pages of at most eighteen.
const std::vector<LevelPageRow> PortraitPhone = {
    {8, {2, 4, {600, 441}, {80, 80}, 96, 220, PageButtonsPlace::Below}},
    {15, {3, 5, {440, 323}, {40, 50}, 84, 220, PageButtonsPlace::Below}},
    {18, {3, 6, {440, 323}, {40, 40}, 84, 220, PageButtonsPlace::Below}},
};

} // namespace

const std::vector<LevelPageRow>& LevelPageTable(ws::LayoutClass layout) {
    switch (layout) {
    case ws::LayoutClass::LandscapeTablet:
        return LandscapeTablet;
    case ws::LayoutClass::LandscapePhone:
        return LandscapePhone;
    case ws::LayoutClass::PortraitTablet:
        return PortraitTablet;
    case ws::LayoutClass::PortraitPhone:
        return PortraitPhone;
    }
    return LandscapeTablet;
}

LevelPageSize ChooseLevelPage(const std::vector<LevelPageRow>& table, std::size_t levelCount) {
    if (table.empty())
        return {};
    for (const LevelPageRow& row : table)
        if (levelCount <= row.upToLevels)
            return row.page;
    return table.back().page;
}
