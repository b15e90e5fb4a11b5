#pragma once

#include "platform/core/LayoutClass.h"
#include "platform/core/Math.h"

#include <cstddef>
#include <vector>

// How many level buttons a level-choice screen shows at once, and how large.
// A choice with more levels than one page holds shows them page by page,
// with a previous and a next page button and a row of page dots; a choice
// that fits on one page shows neither. The builder reads nothing else, so a
// layout is one edit of the table.

// Where the two page buttons stand: beside the grid, left and right of its
// middle (wide screens), or below it at its two ends (narrow screens).
enum class PageButtonsPlace { Beside, Below };

struct LevelPageSize {
    int columns = 1;
    int rows = 1;
    // Design units. Each side at least 140: a touch target a small finger hits.
    ws::Vec2 buttonSize;
    ws::Vec2 gap;
    // The em size of the button's label, in design units.
    int fontSize = 60;
    // The square previous and next page buttons.
    float pageButtonSize = 150;
    PageButtonsPlace pageButtons = PageButtonsPlace::Beside;

    std::size_t PerPage() const { return static_cast<std::size_t>(columns * rows); }
};

// One row of a table: the page for a choice of at most `upToLevels` levels.
// The rows stand in increasing `upToLevels`; the last row also serves any
// larger choice, in pages of its size.
struct LevelPageRow {
    std::size_t upToLevels = 0;
    LevelPageSize page;
};

// The table for a layout class.
const std::vector<LevelPageRow>& LevelPageTable(ws::LayoutClass layout);

// The first row of `table` that holds `levelCount` levels, else its last row.
LevelPageSize ChooseLevelPage(const std::vector<LevelPageRow>& table, std::size_t levelCount);
