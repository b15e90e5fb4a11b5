#pragma once

// The open sort's two parts that place their cells as play goes on: the
// board's window of rows where the board is larger than the screen, and
// the home tray's queue of the words still at home where the tray holds
// only a few of them.

#include "platform/core/Component.h"
#include "platform/core/LayoutReceiver.h"
#include "platform/core/Ref.h"

#include <cstddef>
#include <vector>

namespace ws {
class Object;
} // namespace ws

class DragAndDropCell;

namespace CorkParts {

struct CorkDesign;
struct Grid;

// The board's cells in rows of the class's columns. Where the class's board
// has fewer rows than the cells fill, it is a window of that many rows: the
// cells of the other rows are hidden with their words, and the up and down
// buttons scroll it by all its rows but one, so that one row stays in sight
// to tell where the board has moved. The window keeps its place through
// every change of shape, and nothing scrolls while a word is dragged.
class BoardScroll final : public ws::Component, public ws::LayoutReceiver {
public:
    std::vector<ws::Ref<DragAndDropCell>> cells;
    ws::Ref<ws::Object> upButton;
    ws::Ref<ws::Object> downButton;

    // -1 up, 1 down.
    void Scroll(int direction);

    Pass LayoutPass() const override { return Pass::Frames; }
    void OnLayoutChanged() override { Apply(); }

protected:
    // The screen's controller, on its root, has put the pinned words back
    // by now (a parent wakes before its children): a cell hidden while
    // they are put back would take a second word.
    void Awake() override { Apply(); }

private:
    int Rows(const Grid& g) const;
    int LastFirstRow(const Grid& g) const;
    // The row kept may be beyond this class's last window (one of fewer rows).
    int ShownFirstRow(const Grid& g) const;
    void Apply();

    int firstRow = 0;
};

// The words still at home, when the class shows them a few at a time: the
// first `homeQueue` of them in their order stand in the tray's places, the
// others wait hidden. The places are given out again when a word moves
// (which the controller tells) and when the layout changes, at the first
// frame after that with no word dragged: nothing moves while a word is
// dragged.
class HomeQueue final : public ws::Component, public ws::LayoutReceiver {
public:
    std::vector<ws::Ref<DragAndDropCell>> cells;

    // While the screen is built, from the record: the words not pinned are
    // at home, in the order of the week's words.
    void ApplyFromRecord();
    // A word moves to another cell, within the drop under way.
    void OnWordMoved() { changed = true; }

    Pass LayoutPass() const override { return Pass::Content; }
    // The frames just given put every cell in its own place of the tray.
    void OnLayoutChanged() override { changed = true; }

protected:
    // Before the screen is first drawn, after the controller has put the
    // pinned words back on the board.
    void Start() override {
        changed = true;
        Update();
    }
    void Update() override;

private:
    // The first `homeQueue` cells that hold a word stand in the tray's
    // places in order; the others are hidden.
    template <class HoldsWord>
    void LayOut(const CorkDesign& d, HoldsWord holdsWord);

    // The places are to be given out again.
    bool changed = false;
};

} // namespace CorkParts
