#include "Screens/LevelPageTable.h"

namespace {

// Tablets and phones held sideways: the grid stays within the central 2048
// units below the navigation bar, and the page buttons fit beside a full
// grid of five columns even at 4:3.
const std::vector<LevelPageRow> Landscape = {
    {8, {4, 2, {380, 279}, {70, 110}, 64}},
    {15, {5, 3, {320, 235}, {50, 60}, 52}},
    {25, {5, 5, {290, 213}, {48, 32}, 46}},
};

} // namespace

const std::vector<LevelPageRow>& LevelPageTable(ws::Vec2) {
    return Landscape;
}

LevelPageSize ChooseLevelPage(const std::vector<LevelPageRow>& table, std::size_t levelCount) {
    if (table.empty())
        return {};
    for (const LevelPageRow& row : table)
        if (levelCount <= row.upToLevels)
            return row.page;
    return table.back().page;
}
