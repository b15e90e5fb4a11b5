/*
 * Decides which cells of the open sort stand in view and where: each pass walks a list of cells,
 * gives a frame to those shown and switches the rest off. The board works from a kept first row,
 * which the scroll buttons change; the tray counts the cells that hold a word and stops at the
 * class's number. Both read the design afresh on each pass, so they follow a change of layout
 * class.
 */
#include "Screens/CorkPlaces.h"

#include "Screens/CorkDesign.h"
#include "Screens/Shapes.h"

#include "Scripts/ApplicationModel.h"
#include "Scripts/BNF_Level.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"

#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <string>

namespace CorkParts {
namespace {

using ScreenParts::ApplyFrame;
using ScreenParts::Frame;

constexpr ws::Vec2 Middle{0.5f, 0.5f};

bool Dragging() {
    const ws::EventSystem* events = ws::EventSystem::Current();
    return events && events->IsDragging();
}

} // namespace

void BoardScroll::Scroll(int direction) {
    if (Dragging())
        return;
    const Grid& g = Shapes().Now().board;
    // Starts from the row in view, as the kept one may lie beyond the last window. Fifteen cells
    // in 3 columns fill 5 rows; with 3 in view a step is 2, so the window goes from row 0 to row
    // 2, its last. A one-row board still moves by one.
    firstRow = std::clamp(ShownFirstRow(g) + direction * std::max(g.rows - 1, 1), 0, LastFirstRow(g));
    Apply();
    // A key that scrolled the board to its end leaves the focus on the way
    // back, not on a button that has gone.
    ws::EventSystem* events = ws::EventSystem::Current();
    ws::Object* pressed = (direction < 0 ? upButton : downButton).Get();
    ws::Object* other = (direction < 0 ? downButton : upButton).Get();
    if (events && pressed && other && events->Focus().GetFocused() == pressed && !pressed->IsActive() &&
        other->IsActive())
        events->Focus().SetFocused(other);
}

int BoardScroll::Rows(const Grid& g) const {
    // Rounds up, so a part-filled last row counts: 16 cells in 5 columns give (16 + 4) / 5 = 4.
    return (static_cast<int>(cells.size()) + g.columns - 1) / std::max(g.columns, 1);
}

int BoardScroll::LastFirstRow(const Grid& g) const {
    return std::max(Rows(g) - g.rows, 0);
}

int BoardScroll::ShownFirstRow(const Grid& g) const {
    return std::min(firstRow, LastFirstRow(g));
}

void BoardScroll::Apply() {
    const Grid& g = Shapes().Now().board;
    const int first = ShownFirstRow(g);
    for (std::size_t i = 0; i < cells.size(); ++i) {
        DragAndDropCell* cell = cells[i].Get();
        if (!cell)
            continue;
        ws::Object* object = cell->GetObject();
        // With first at 2 and 3 columns, cell 7 gets slot 1, while cell 5 gets -1 and is hidden.
        const int slot = static_cast<int>(i) - first * g.columns;
        const bool shown = slot >= 0 && slot < g.rows * g.columns;
        if (shown)
            ApplyFrame(*object, Frame{Middle, GridPosition(g, slot), g.cell});
        if (object->IsSelfActive() != shown)
            object->SetActive(shown);
    }
    if (ws::Object* up = upButton.Get())
        up->SetActive(first > 0);
    if (ws::Object* down = downButton.Get())
        down->SetActive(first < LastFirstRow(g));
}

void HomeQueue::ApplyFromRecord() {
    const CorkDesign& d = Shapes().Now();
    const BNF_Level* level = ApplicationModel::BNF_CurrentLevel;
    if (d.homeQueue <= 0 || !level || !level->OS_words || !level->OS_droppedWords)
        return;
    LayOut(d, [level](std::size_t i, const ws::Object&) {
        return i < level->OS_words->size() && !level->OS_droppedWords->contains((*level->OS_words)[i]);
    });
}

void HomeQueue::Update() {
    if (!changed || Dragging())
        return;
    changed = false;
    const CorkDesign& d = Shapes().Now();
    if (d.homeQueue <= 0) {
        // The class before may have hidden some cells, so those switched off come back here; their
        // frames are left alone.
        for (const auto& ref : cells)
            if (DragAndDropCell* cell = ref.Get(); cell && !cell->GetObject()->IsSelfActive())
                cell->GetObject()->SetActive(true);
        return;
    }
    // A hidden cell's word is still its child.
    LayOut(d, [](std::size_t, const ws::Object& object) {
        return object.GetComponentInChildren<DragAndDropItem>(ws::IncludeInactive::Yes) != nullptr;
    });
}

template <class HoldsWord>
void HomeQueue::LayOut(const CorkDesign& d, HoldsWord holdsWord) {
    int rank = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        DragAndDropCell* cell = cells[i].Get();
        if (!cell)
            continue;
        ws::Object* object = cell->GetObject();
        // With homeQueue 3 and words in cells 0, 2, 4 and 5, the first three take places 0, 1 and
        // 2 and cell 5 is hidden.
        const bool shown = holdsWord(i, *object) && rank < d.homeQueue;
        if (shown)
            ApplyFrame(*object, Frame{Middle, GridPosition(d.tray, rank++), d.tray.cell});
        if (object->IsSelfActive() != shown)
            object->SetActive(shown);
    }
}

} // namespace CorkParts
