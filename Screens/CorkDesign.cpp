#include "Screens/CorkDesign.h"

#include "Scripts/ContentRules.h"

#include "platform/core/Engine.h"
#include "platform/core/LayoutClass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace CorkParts {
namespace {

using ScreenParts::PerClass;

// clang-format off
constexpr PerClass<CorkDesign> Designs = {{
    // Landscape tablet: as it always was.
    {0, {{-624, -81}, 2, 8, {340, 140}, {16, 14}, {22, 36}},
     {{390, -8}, 3, 7, {340, 140}, {40, 14}, {54, 40}}, "Cork/Board", "Cork/HomeTray", 150, 40, 0, 0, 40,
     {390, -670}, {1200, 150}, 64, 150, {240, 0},
     {1560, 880}, 76, {300, 420}, 54, 170, {1200, 980}, 170, {1240, 640}, 62, 180, 170, {}, {}, {}},
    // Landscape phone: three words at a time in a column of large cards
    // (six in two columns where a wider phone leaves room) beside the board,
    // the two buttons below them and the instructions in a line under the
    // board; the board shows four of its rows, its scroll buttons at its
    // right. The three stand side by side in the middle of the screen.
    {3, {{0, 46}, 2, 3, {550, 240}, {12, 12}, {24, 24}},
     {{0, -70}, 3, 4, {550, 240}, {16, 8}, {24, 20}}, "Cork/Board", "Cork/HomeTray", 210, 30, 40, 2652, 94,
     {0, -559}, {600, 360}, 72, 210, {240, 0},
     {2000, 1140}, 90, {330, 460}, 72, 220, {1400, 1140}, 220, {1600, 900}, 80, 220, 260, {}, {}, {}},
    // Portrait tablet: the board in its narrow frame under the bar, the tray
    // of four columns (in its picture drawn wide) the screen's margin above
    // the bottom edge, and the band halfway between them; cards 132 units
    // high, so that the board's seven rows and the tray's four fit a 3:4
    // screen. The cards' width is fitted to the week (FitUprightTablet).
    {0, {{0, -689}, 4, 4, {350, 132}, {10, 10}, {12, 16}},
     {{0, 319}, 3, 7, {350, 132}, {40, 6}, {54, 25}}, "Cork/PhoneBoard", "Cork/WideTray", 150, 40, 0, 0, 44,
     {0, -290}, {1400, 110}, 56, 150, {240, 0},
     {1480, 1000}, 76, {300, 420}, 54, 170, {1200, 980}, 170, {1240, 640}, 62, 180, 170, {}, {}, {}},
    // Portrait phone: the board across the screen's width on top, in cells
    // a finger drags; below it on the left the tray, two words a row where
    // they fit, and beside it the band, its two buttons one above the other,
    // and the scroll buttons where the board shows only some of its rows.
    {4, {{0, -1014}, 2, 2, {473, 240}, {12, 12}, {12, 24}},
     {{0, 208}, 3, 7, {473, 240}, {6, 6}, {12, 24}}, "Cork/PhoneBoard", "Cork/HomeTray", 210, 12, 12, 1456, 94,
     {0, -1014}, {480, 500}, 72, 210, {0, -250},
     {1480, 1100}, 84, {330, 460}, 72, 220, {1400, 1140}, 220, {1440, 800}, 72, 220, 260, {}, {}, {}},
}};
// clang-format on

// The band needs this much beside the tray upright: its instructions in three lines.
constexpr float UprightBandWidth = 460;
// The instructions' outline stays this far inside their band.
constexpr float BandMargin = 12;
// Between the screen's edges and what the fitting places, sideways and
// upright: the upright design's width is the screen's less this on each side.
constexpr float ScreenMargin = 40;
// Upright on a tablet, the nearest the tray comes to the sides for a week of
// long words: its rim stays whole.
constexpr float NearestTrayMargin = 12;
// Sideways every design is 1536 units high.
constexpr float SidewaysHalfHeight = 768;
// The height of the instructions' one line under the board sideways.
constexpr float InstructionsLine = 150;

CorkDesign FitClass(const CorkDesign& base, ws::LayoutClass layout, float widest, int columns,
                    float sidewaysWidth);

// Until a week is shown, fitted to words of no width.
PerClass<CorkDesign> fitted = [] {
    PerClass<CorkDesign> values = Designs;
    for (std::size_t k = 0; k < values.size(); ++k)
        values[k] = FitClass(Designs[k], static_cast<ws::LayoutClass>(k), 0, Designs[k].board.columns, 0);
    return values;
}();
const ScreenParts::Design<CorkDesign> fittedShapes(fitted);

// Beside the board's right edge, at its top and bottom.
void PlaceScrollButtonsBesideTheBoard(CorkDesign& d) {
    const ws::Vec2 board = GridSize(d.board);
    const float x = d.board.centre.x + board.x / 2 + d.scrollButtonGap + d.scrollButtonSize / 2;
    const float y = (board.y - d.scrollButtonSize) / 2;
    d.scrollUpCentre = {x, d.board.centre.y + y};
    d.scrollDownCentre = {x, d.board.centre.y - y};
}

// Sideways: the tray, the board of as many columns as fit and its scroll
// buttons side by side, centred.
void FitSideways(CorkDesign& d) {
    const auto width = [&d] {
        return GridSize(d.tray).x + d.trayGap + GridSize(d.board).x + d.scrollButtonGap + d.scrollButtonSize;
    };
    // The board's columns first, then as many of the tray's as still fit.
    const int trayColumns = d.tray.columns;
    d.tray.columns = 1;
    while (d.board.columns > 1 && width() > d.fittedWidth)
        --d.board.columns;
    while (d.tray.columns < trayColumns) {
        ++d.tray.columns;
        if (width() > d.fittedWidth) {
            --d.tray.columns;
            break;
        }
    }
    d.homeQueue = d.tray.columns * d.tray.rows;
    d.board.rows = std::min(d.board.rows, BoardRows(d.board.columns));
    const float left = -width() / 2;
    const float tray = GridSize(d.tray).x;
    d.tray.centre.x = left + tray / 2;
    d.board.centre.x = left + tray + d.trayGap + GridSize(d.board).x / 2;
    d.bandCentre.x = d.tray.centre.x;
    PlaceScrollButtonsBesideTheBoard(d);
    // The instructions in one line under the board, where its bottom leaves
    // room for one, else in the band under the tray.
    const ws::Vec2 board = GridSize(d.board);
    const float below = d.board.centre.y - board.y / 2;
    if (below + SidewaysHalfHeight >= InstructionsLine) {
        d.instructionsCentre = {d.board.centre.x, (below - SidewaysHalfHeight) / 2};
        d.instructionsSize = {board.x, InstructionsLine};
    } else {
        d.instructionsCentre = d.bandCentre;
        d.instructionsSize.x = tray - 2 * BandMargin;
    }
}

// Upright: the board of as many columns as fit the width; below it the
// tray at the left edge, of two columns where the band still fits beside
// it, and the band; where the board scrolls, its buttons at the band's
// right, beside the tray's top and bottom rows.
void FitUpright(CorkDesign& d) {
    const int most = d.board.columns;
    while (d.board.columns > 1 && GridSize(d.board).x > d.fittedWidth)
        --d.board.columns;
    // A week of words so long that one card fills the width between the
    // margins gets two columns nearer the edges rather than one that scrolls
    // through every cell; the tray and the band line up with the board.
    if (d.board.columns == 1 && most >= 2) {
        Grid two = d.board;
        two.columns = 2;
        if (GridSize(two).x <= ws::Engine::DesignHeight) {
            d.board.columns = 2;
            d.fittedWidth = std::max(d.fittedWidth, GridSize(two).x);
        }
    }
    const bool scrolls = BoardRows(d.board.columns) > d.board.rows;
    d.board.rows = std::min(d.board.rows, BoardRows(d.board.columns));
    const float band = UprightBandWidth + (scrolls ? d.scrollButtonSize + d.trayGap : 0);
    while (d.tray.columns > 1 && GridSize(d.tray).x + d.trayGap + band > d.fittedWidth)
        --d.tray.columns;
    d.homeQueue = d.tray.columns * d.tray.rows;
    const ws::Vec2 tray = GridSize(d.tray);
    const float left = -d.fittedWidth / 2;
    d.tray.centre.x = left + tray.x / 2;
    const float bandLeft = left + tray.x + d.trayGap;
    float bandRight = d.fittedWidth / 2;
    if (scrolls) {
        const float x = bandRight - d.scrollButtonSize / 2;
        const float y = (tray.y - d.scrollButtonSize) / 2;
        d.scrollUpCentre = {x, d.tray.centre.y + y};
        d.scrollDownCentre = {x, d.tray.centre.y - y};
        bandRight = x - d.scrollButtonSize / 2 - d.trayGap;
    } else {
        PlaceScrollButtonsBesideTheBoard(d);
    }
    d.bandCentre.x = (bandLeft + bandRight) / 2;
    d.instructionsCentre = d.bandCentre;
    d.instructionsSize.x = bandRight - bandLeft - 2 * BandMargin;
}

// Upright on a tablet the tray's columns of cards fill the width between the
// screen's margins. A week whose longest word needs wider cards gets them
// as wide as it needs: its tray comes nearer the sides rather than its words
// falling under the class's font, yet never nearer than `NearestTrayMargin`
// (a teacher's week of words longer still gets a smaller font). The board's
// cells are the cards' width, so a card keeps its size from the tray to the
// board.
void FitUprightTablet(CorkDesign& d, float widest) {
    const Grid& tray = d.tray;
    const float columns = static_cast<float>(tray.columns);
    const auto cardsWithin = [&tray, columns](float margin) {
        const float width =
            ws::Engine::DesignHeight - 2 * margin - 2 * tray.pad.x - (columns - 1) * tray.gap.x;
        return std::floor(width / columns);
    };
    const float card =
        std::clamp(std::ceil(widest) + CardMargin, cardsWithin(ScreenMargin), cardsWithin(NearestTrayMargin));
    d.tray.cell.x = card;
    d.board.cell.x = card;
}

// The widest card the class's arrangement leaves room for: one column of
// the board beside one of the tray sideways, the screen's width upright.
// (Sideways the tray has one column while the board's are fitted.)
float WidestCard(const CorkDesign& d, bool upright) {
    if (upright)
        return d.fittedWidth - 2 * d.board.pad.x;
    const float rest =
        2 * d.tray.pad.x + d.trayGap + 2 * d.board.pad.x + d.scrollButtonGap + d.scrollButtonSize;
    return (d.fittedWidth - rest) / 2;
}

// With at most `columns` columns on the board.
CorkDesign FitClass(const CorkDesign& base, ws::LayoutClass layout, float widest, int columns,
                    float sidewaysWidth) {
    CorkDesign d = base;
    d.board.columns = std::min(d.board.columns, columns);
    if (!ws::IsPhone(layout)) {
        if (ws::IsPortrait(layout))
            FitUprightTablet(d, widest);
        PlaceScrollButtonsBesideTheBoard(d);
        d.instructionsCentre = d.bandCentre;
        return d;
    }
    const bool upright = ws::IsPortrait(layout);
    if (!upright)
        d.fittedWidth = std::max(d.fittedWidth, sidewaysWidth - 2 * ScreenMargin);
    // A week of words too long even for the widest card gets a smaller font.
    const float card =
        std::min(std::max(base.board.cell.x, std::ceil(widest) + CardMargin), WidestCard(d, upright));
    d.board.cell.x = card;
    d.tray.cell.x = card;
    if (upright)
        FitUpright(d);
    else
        FitSideways(d);
    return d;
}

} // namespace

ws::Vec2 GridSize(const Grid& g) {
    return {static_cast<float>(g.columns) * g.cell.x + static_cast<float>(g.columns - 1) * g.gap.x +
                2 * g.pad.x,
            static_cast<float>(g.rows) * g.cell.y + static_cast<float>(g.rows - 1) * g.gap.y + 2 * g.pad.y};
}

ws::Vec2 GridPosition(const Grid& g, int index) {
    const int column = index % g.columns;
    const int row = index / g.columns;
    const float stepX = g.cell.x + g.gap.x;
    const float stepY = g.cell.y + g.gap.y;
    return {(static_cast<float>(column) - static_cast<float>(g.columns - 1) / 2) * stepX,
            (static_cast<float>(g.rows - 1) / 2 - static_cast<float>(row)) * stepY};
}

int BoardRows(int columns) {
    const int c = std::max(columns, 1);
    return (ContentRules::OpenSortBoardCells + c - 1) / c;
}

const ScreenParts::Design<CorkDesign>& Shapes() {
    return fittedShapes;
}

void FitToWeek(const std::function<float(int)>& widestWord, float sidewaysWidth) {
    const auto fit = [&widestWord, sidewaysWidth](ws::LayoutClass layout, int columns) {
        const CorkDesign& base = Designs[static_cast<std::size_t>(ws::IndexOf(layout))];
        return FitClass(base, layout, widestWord(base.tileFontSize), columns, sidewaysWidth);
    };
    for (std::size_t k = 0; k < fitted.size(); ++k)
        fitted[k] = fit(static_cast<ws::LayoutClass>(k), ContentRules::OpenSortBoardCells);
    // A phone turned keeps the columns of the child's groups: both of its
    // classes get the fewer.
    const auto sideways = static_cast<std::size_t>(ws::IndexOf(ws::LayoutClass::LandscapePhone));
    const auto upright = static_cast<std::size_t>(ws::IndexOf(ws::LayoutClass::PortraitPhone));
    const int columns = std::min(fitted[sideways].board.columns, fitted[upright].board.columns);
    fitted[sideways] = fit(ws::LayoutClass::LandscapePhone, columns);
    fitted[upright] = fit(ws::LayoutClass::PortraitPhone, columns);
}

} // namespace CorkParts
