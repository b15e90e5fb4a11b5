#pragma once

// The open sort's design by layout class, in design units from the screen's
// centre: where the home tray, the cork board and the band stand and how
// large their cells are. On a phone the word cards must be wide enough for
// the week's longest word at a size a child reads, so the phones' values are
// fitted to each week when its screen is built: the cards widen, and the
// board shows as many of its columns as then fit, scrolling through the
// rows it cannot show at once.

#include "Screens/Shapes.h"

#include "platform/core/Math.h"

#include <functional>

namespace CorkParts {

struct Grid {
    ws::Vec2 centre;
    int columns;
    int rows;
    ws::Vec2 cell;
    ws::Vec2 gap;
    // Around the cells, to the picture's edge.
    ws::Vec2 pad;
};

struct CorkDesign {
    // Above zero: the tray shows only the first this many words still at
    // home, in their order, each next one taking the place of a word pinned.
    int homeQueue;
    Grid tray;
    // Fewer rows than the board's cells fill: the board shows that many
    // rows at a time and scrolls by its up and down buttons.
    Grid board;
    const char* boardPicture;
    const char* trayPicture;
    float scrollButtonSize;
    // Between the board and its scroll buttons, and between the tray and
    // what stands beside it.
    float scrollButtonGap;
    float trayGap;
    // Phones: the width the tray, the board and what stands beside them
    // take at most (sideways, on the narrowest phone of the class: a wider
    // one gives them its width less its margins), to which the week's cards
    // are fitted.
    float fittedWidth;
    int tileFontSize;
    // The band of the instructions while the board is empty and of the two
    // buttons once it is full; the second button stands `buttonsApart` from
    // the first.
    ws::Vec2 bandCentre;
    ws::Vec2 instructionsSize;
    int instructionsFontSize;
    float buttonSize;
    ws::Vec2 buttonsApart;
    // The popovers' cards, a little below the middle.
    ws::Vec2 categoriesCard;
    int promptFontSize;
    ws::Vec2 choiceSize;
    int captionFontSize;
    float nextButtonSize;
    ws::Vec2 goodJobCard;
    float closeButtonSize;
    ws::Vec2 restartCard;
    int questionFontSize;
    float restartButtonSize;
    float restartButtonsX;
    // Worked out by the fitting: where the scroll buttons and the
    // instructions stand.
    ws::Vec2 scrollUpCentre;
    ws::Vec2 scrollDownCentre;
    ws::Vec2 instructionsCentre;
};

// A word card's room for its word: its width less this.
inline constexpr float CardMargin = 24;

ws::Vec2 GridSize(const Grid& g);
// Centre of cell `index` of a grid, relative to the grid's centre, in reading order.
ws::Vec2 GridPosition(const Grid& g, int index);
// How many rows the board's cells fill in `columns` columns.
int BoardRows(int columns);

// The values of the week being shown, one for each class.
const ScreenParts::Design<CorkDesign>& Shapes();

// Fits the values of every class to the week about to be shown and to the
// screen: `widestWord(fontSize)` is the width of the week's widest word at
// that size, `sidewaysWidth` the screen's width held sideways, in design
// units (a wider phone shows more words at home).
void FitToWeek(const std::function<float(int)>& widestWord, float sidewaysWidth);

} // namespace CorkParts
