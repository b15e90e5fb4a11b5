#pragma once

#include <string>

namespace ws {
class Engine;
class EventSystem;
class Scheduler;
} // namespace ws

namespace soak {

// The properties the app keeps whatever a child does, checked between any
// two pointer events. Each check returns the first broken property in words,
// or an empty string.
//
// Always:
// - At most one drag icon exists, and one exists only while a drag is in
//   progress; `dragDisabled` is true exactly while an item is dragged, and
//   never once every finger is lifted.
// - Every level's `progress` is 0, 1 or 2 and agrees with its record:
//   word building asks `type` distinct words of its table with `currentWord`
//   among them (the first before any word is done, the last once complete)
//   over a shuffle of its tile set; a closed sort has sorted each word at most
//   once, only words of the level, and is complete exactly when all are
//   sorted (not started exactly when none is); an open sort pins only its own
//   words, no two on one board cell, is not started exactly when the board is
//   empty and complete whenever all 16 are pinned (a word taken back off a
//   full board leaves it complete).
// - No drop cell holds two items.
// - While the tiles of a word-building screen can be dragged, the placed
//   tiles spell a correct beginning of the current word, short of the whole
//   word.
// - On the cork board every word lies in the board cell its record names,
//   or in its home cell.
//
// At rest (no timed routine or delayed call pending, and no animation but the
// endless pulse of the play button and swing of the pencil):
// - every tile sits at the origin of its cell, and no temporary flying copy
//   of a tile is left;
// - no dead end: a game that is not complete offers tiles that can be
//   dragged and touched; a word-building screen's placed tiles are a correct
//   beginning of the current word; a closed sort shows every word not yet
//   sorted in its home cell, none that is, and a jar tile for each sorted word;
//   and every screen offers a button or a tile.
class SoakInvariants {
public:
    SoakInvariants(ws::Engine& engine, ws::Scheduler& scheduler, ws::EventSystem& events);

    std::string Check();
    // What a failure report shows of the moment: timed work pending, the
    // drag, and the game screen's own state.
    std::string DescribeState() const;
    // Whether the last Check found the app at rest.
    bool WasAtRest() const { return atRest; }

private:
    std::string CheckDragState() const;
    std::string CheckModel() const;
    std::string CheckCells() const;
    std::string CheckWordBuilding() const;
    std::string CheckClosedSort() const;
    std::string CheckOpenSort() const;
    std::string CheckAtRest() const;
    bool AnyPointerDown() const;
    bool IsAtRest() const;

    ws::Engine& engine;
    ws::Scheduler& scheduler;
    ws::EventSystem& events;
    bool atRest = false;
    long checks = 0;
};

} // namespace soak
