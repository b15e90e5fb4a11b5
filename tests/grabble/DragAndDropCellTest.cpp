#include "GrabbleFixture.h"

#include "Grabble/Scripts/DummyControlUnit.h"

namespace grabble_test {
namespace {

using ws::Object;
using ws::Vec2;

// Two units side by side, each with a probe that records the events of its cells.
class DragAndDropCellTest : public GrabbleTest {
protected:
    // The base class has to run first, because it provides the screen that the probe is added to.
    void SetUp() override {
        GrabbleTest::SetUp();
        probe = screen->AddComponent<EventProbe>();
    }

    // Puts every cell under the screen object, where the probe sits and can see the cell's events.
    DragAndDropCell* Cell(const std::string& name, CellType type, Vec2 centre,
                          CellLocation location = CellLocation::Undefined) {
        return MakeCell(name, screen, type, centre, location);
    }

    EventProbe* probe = nullptr;
};

// A drop on an occupied swap cell asks twice, once for each item with its own source and
// destination. Both requests precede both notices, so four events are expected.
TEST_F(DragAndDropCellTest, DropOnSwapCellExchangesItemsWithTwoRequestsAndTwoNoticesAfterTheDrag) {
    DragAndDropCell* left = Cell("Left", CellType::Swap, {300, 300});
    DragAndDropCell* right = Cell("Right", CellType::Swap, {600, 300});
    DragAndDropItem* a = MakeItem("A", left);
    DragAndDropItem* b = MakeItem("B", right);

    Drag(left, right);

    EXPECT_EQ(a->GetCell(), right);
    EXPECT_EQ(b->GetCell(), left);
    EXPECT_EQ(left->GetItem(), b);
    EXPECT_EQ(right->GetItem(), a);
    // Items sit at the origin of their cell, so this shows that A was seated anew and not left
    // where the finger let go.
    EXPECT_EQ(a->GetObject()->Transform().GetLocalPosition(), (ws::Vec3{0, 0, 0}));
    EXPECT_EQ(ColourOf(left), FullColour);
    EXPECT_EQ(ColourOf(right), FullColour);
    ASSERT_EQ(probe->seen.size(), 4u);
    EXPECT_EQ(probe->seen[0].type, TriggerType::DropRequest);
    // Item, source and destination are joined to check all three at once: A goes from Left to
    // Right, and B below goes the other way.
    EXPECT_EQ(probe->seen[0].item + probe->seen[0].source + probe->seen[0].destination, "ALeftRight");
    EXPECT_EQ(probe->seen[1].type, TriggerType::DropRequest);
    EXPECT_EQ(probe->seen[1].item + probe->seen[1].source + probe->seen[1].destination, "BRightLeft");
    // The notices carry the answer given to their request and arrive when the drag is already
    // over.
    for (int i : {2, 3}) {
        EXPECT_EQ(probe->seen[i].type, TriggerType::DropEventEnd);
        EXPECT_TRUE(probe->seen[i].permission);
        EXPECT_FALSE(probe->seen[i].duringDrag);
    }
    EXPECT_EQ(probe->seen[2].item, "A");
    EXPECT_EQ(probe->seen[3].item, "B");
}

TEST_F(DragAndDropCellTest, EndOfDropNoticesWaitForTheEndOfTheReleaseFrame) {
    DragAndDropCell* left = Cell("Left", CellType::Swap, {300, 300});
    DragAndDropCell* right = Cell("Right", CellType::Swap, {600, 300});
    // The right cell stays empty, so this drop makes one request and one notice.
    MakeItem("A", left);
    Press(CentreOf(left));
    MoveTo(CentreOf(left), CentreOf(right));
    // The release frame: the request during pointer input, the notice only
    // after the frame was drawn.
    std::vector<std::size_t> countsAtUpdate;
    // Notes at each Update how many notices have been sent so far, which shows the state in the
    // middle of a frame.
    struct Watcher final : ws::Component {
        EventProbe* probe = nullptr;
        std::vector<std::size_t>* counts = nullptr;
        void Update() override { counts->push_back(probe->Count(TriggerType::DropEventEnd)); }
    };
    auto* watcher = screen->AddComponent<Watcher>();
    watcher->probe = probe;
    watcher->counts = &countsAtUpdate;
    Step(); // the watcher starts
    // Forgets the counts of earlier frames, so the single entry expected below belongs to the
    // release frame.
    countsAtUpdate.clear();
    Release(CentreOf(right));
    ASSERT_EQ(countsAtUpdate.size(), 1u);
    // Zero during Update and one after the frame: the notice was sent in the release frame, but
    // behind its updates.
    EXPECT_EQ(countsAtUpdate[0], 0u);
    EXPECT_EQ(probe->Count(TriggerType::DropRequest), 1u);
    EXPECT_EQ(probe->Count(TriggerType::DropEventEnd), 1u);
}

// A drag-only source takes no item in exchange, so the old item of the target is destroyed instead
// of swapped and no second request is made.
TEST_F(DragAndDropCellTest, ItemFromDragOnlyCellReplacesTheItemOfASwapCell) {
    DragAndDropCell* source = Cell("Source", CellType::DragOnly, {300, 300});
    DragAndDropCell* target = Cell("Target", CellType::Swap, {600, 300});
    DragAndDropItem* a = MakeItem("A", source);
    // A Ref becomes empty when its object is destroyed, so it can still be tested after the drag,
    // when a raw pointer would dangle.
    ws::Ref<DragAndDropItem> old = MakeItem("Old", target);

    Drag(source, target);

    EXPECT_FALSE(old);
    EXPECT_EQ(a->GetCell(), target);
    EXPECT_EQ(target->GetItem(), a);
    EXPECT_EQ(source->GetItem(), nullptr);
    EXPECT_EQ(ColourOf(source), EmptyColour);
    EXPECT_EQ(ColourOf(target), FullColour);
    ASSERT_EQ(probe->seen.size(), 3u);
    EXPECT_EQ(probe->seen[0].type, TriggerType::DropRequest);
    EXPECT_EQ(probe->seen[1].type, TriggerType::ItemWillBeDestroyed);
    EXPECT_EQ(probe->seen[1].item, "Old");
    // For an item about to be destroyed, the source is the cell that holds it.
    EXPECT_EQ(probe->seen[1].source, "Target");
    EXPECT_EQ(probe->seen[2].type, TriggerType::DropEventEnd);
}

TEST_F(DragAndDropCellTest, DropOnEmptySwapCellMovesTheItemAndEmptiesTheSource) {
    DragAndDropCell* source = Cell("Source", CellType::Swap, {300, 300});
    DragAndDropCell* target = Cell("Target", CellType::Swap, {600, 300});
    DragAndDropItem* a = MakeItem("A", source);

    Drag(source, target);

    EXPECT_EQ(a->GetCell(), target);
    EXPECT_EQ(source->GetItem(), nullptr);
    EXPECT_EQ(ColourOf(source), EmptyColour);
    EXPECT_EQ(ColourOf(target), FullColour);
    // There is no item to send back, so the second request of a swap is left out.
    EXPECT_EQ(probe->Count(TriggerType::DropRequest), 1u);
}

TEST_F(DragAndDropCellTest, UnlimitedSourceKeepsItsItemAndACopyWithTheSameNameLands) {
    DragAndDropCell* source = Cell("Source", CellType::DragOnly, {300, 300});
    // The cell gives out copies and keeps its original, which the pointer comparisons below tell
    // apart.
    source->unlimitedSource = true;
    DragAndDropCell* target = Cell("Target", CellType::Swap, {600, 300});
    DragAndDropItem* a = MakeItem("A", source);
    // Combined with the unlimited source on purpose: the images checked at the end show that
    // neither item keeps the look of one that was picked up.
    a->removeSourceItemOnPick = true;

    Drag(source, target);
    Drag(source, target); // a second copy replaces the first

    EXPECT_EQ(source->GetItem(), a);
    EXPECT_EQ(a->GetCell(), source);
    DragAndDropItem* copy = target->GetItem();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, a);
    EXPECT_EQ(copy->GetObject()->GetName(), "A");
    // Two copies were dropped, so one child means that the first copy is really gone and not just
    // hidden under the second.
    EXPECT_EQ(target->GetObject()->GetChildCount(), 1u);
    // Neither the original nor the copy stays lifted out.
    EXPECT_TRUE(OwnImageOf(a).IsEnabled());
    EXPECT_TRUE(OwnImageOf(copy).IsEnabled());
    EXPECT_TRUE(LabelOf(copy).IsEnabled());
    EXPECT_EQ(ColourOf(source), FullColour);
    EXPECT_EQ(ColourOf(target), FullColour);
}

TEST_F(DragAndDropCellTest, ItemDroppedBackOnItsOwnSwapCellStaysAtTheCellsOrigin) {
    DragAndDropCell* cell = Cell("Home", CellType::Swap, {300, 300});
    DragAndDropItem* a = MakeItem("A", cell);
    // Moved off the origin first; otherwise the position check after the drag would pass even if
    // nothing had been reset.
    a->GetObject()->Transform().anchoredPosition = {7, 9};

    Drag(cell, cell);

    EXPECT_EQ(a->GetCell(), cell);
    EXPECT_EQ(a->GetObject()->Transform().GetLocalPosition(), (ws::Vec3{0, 0, 0}));
    // Dropped on its own cell, the item counts as both sides of the swap: two requests, each from
    // Home to Home, and two notices.
    ASSERT_EQ(probe->Count(TriggerType::DropRequest), 2u);
    for (int i : {0, 1})
        EXPECT_EQ(probe->seen[i].source + probe->seen[i].destination, "HomeHome");
    EXPECT_EQ(probe->Count(TriggerType::DropEventEnd), 2u);
}

// A refused second request turns a swap into a replacement; on its own cell
// that would destroy the dragged item itself, so the item only sits down again.
TEST_F(DragAndDropCellTest, ItemDroppedBackOnItsOwnCellSurvivesARefusedSecondRequest) {
    DragAndDropCell* cell = Cell("Home", CellType::Swap, {300, 300});
    cell->unlimitedSource = true;
    DragAndDropItem* a = MakeItem("A", cell);
    int requests = 0;
    // Returning true refuses. The counter lets the first request pass and refuses the second.
    probe->refuse = [&](const Descriptor&) {
        return ++requests == 2;
    };

    Drag(cell, cell);
    // One more frame, so that a destruction that is still pending would take effect before the
    // checks.
    Step();

    ws::Ref<DragAndDropItem> kept = a;
    ASSERT_TRUE(kept);
    EXPECT_EQ(cell->GetItem(), a);
    EXPECT_EQ(cell->GetObject()->GetChildCount(), 1u);
    EXPECT_EQ(probe->Count(TriggerType::ItemWillBeDestroyed), 0u);
}

TEST_F(DragAndDropCellTest, RefusedSecondRequestTurnsASwapIntoAReplacement) {
    DragAndDropCell* left = Cell("Left", CellType::Swap, {300, 300});
    DragAndDropCell* right = Cell("Right", CellType::Swap, {600, 300});
    DragAndDropItem* a = MakeItem("A", left);
    ws::Ref<DragAndDropItem> b = MakeItem("B", right);
    // Refuses by item and not by count: B, the item of the target cell, is the subject of the
    // second request.
    probe->refuse = [](const Descriptor& desc) {
        return Must(desc.item.Get()).GetObject()->GetName() == "B";
    };

    Drag(left, right);

    EXPECT_FALSE(b);
    EXPECT_EQ(right->GetItem(), a);
    // B was not allowed to move here and A has left, so the source ends up empty.
    EXPECT_EQ(left->GetItem(), nullptr);
    EXPECT_EQ(ColourOf(left), EmptyColour);
    ASSERT_EQ(probe->Count(TriggerType::DropEventEnd), 2u);
    // Counted from the back: the last event is the notice for the refused request of B, and the
    // one before it is that for the granted request of A.
    EXPECT_TRUE(probe->seen.end()[-2].permission);
    EXPECT_FALSE(probe->seen.end()[-1].permission);
}

TEST_F(DragAndDropCellTest, DropOnDragOnlyCellMovesNothing) {
    DragAndDropCell* source = Cell("Source", CellType::Swap, {300, 300});
    DragAndDropCell* target = Cell("Target", CellType::DragOnly, {600, 300});
    DragAndDropItem* a = MakeItem("A", source);

    Drag(source, target);

    EXPECT_EQ(a->GetCell(), source);
    EXPECT_EQ(source->GetItem(), a);
    EXPECT_EQ(target->GetItem(), nullptr);
    // The target is ruled out by its type before a receiver is asked, so there is not even a
    // request.
    EXPECT_TRUE(probe->seen.empty());
}

TEST_F(DragAndDropCellTest, ItemOfADropOnlyCellShowsNoIconAndItsDropChangesNothing) {
    DragAndDropCell* jar = Cell("Jar", CellType::DropOnly, {300, 300});
    DragAndDropCell* target = Cell("Target", CellType::Swap, {600, 300});
    DragAndDropItem* a = MakeItem("A", jar);

    Press(CentreOf(jar));
    MoveTo(CentreOf(jar), CentreOf(target));
    // Fatal, because the icon is used on the next line. It exists during the drag but is inactive,
    // so the player sees nothing move.
    ASSERT_NE(Icon(), nullptr);
    EXPECT_FALSE(Icon()->IsSelfActive());
    Release(CentreOf(target));

    EXPECT_EQ(a->GetCell(), jar);
    EXPECT_EQ(target->GetItem(), nullptr);
    EXPECT_TRUE(probe->seen.empty());
    // The hidden icon is cleared away with the release like a visible one.
    EXPECT_EQ(Icon(), nullptr);
}

TEST_F(DragAndDropCellTest, CellThatRemovesDroppedItemsKeepsNone) {
    DragAndDropCell* source = Cell("Source", CellType::Swap, {300, 300});
    DragAndDropCell* bin = Cell("Bin", CellType::DropOnly, {600, 300});
    // The bin destroys what is dropped on it, so the item leaves its source and ends up nowhere.
    bin->removeDroppedItems = true;
    ws::Ref<DragAndDropItem> a = MakeItem("A", source);

    Drag(source, bin);

    EXPECT_FALSE(a);
    EXPECT_EQ(bin->GetItem(), nullptr);
    EXPECT_EQ(bin->GetObject()->GetChildCount(), 0u);
    EXPECT_EQ(ColourOf(bin), EmptyColour);
    EXPECT_EQ(ColourOf(source), EmptyColour);
    // Fatal, because the events are read by position below: request, destruction, notice.
    ASSERT_EQ(probe->Count(TriggerType::ItemWillBeDestroyed), 1u);
    EXPECT_EQ(probe->seen[1].item, "A");
    // The notice still names the request's cells; its item has gone.
    EXPECT_EQ(probe->seen[2].type, TriggerType::DropEventEnd);
    EXPECT_EQ(probe->seen[2].item, "-");
}

TEST_F(DragAndDropCellTest, SecondItemDroppedInTheFrameTheFirstGoesIsTheOneRemoved) {
    DragAndDropCell* first = Cell("First", CellType::Swap, {300, 300});
    DragAndDropCell* second = Cell("Second", CellType::Swap, {300, 600});
    DragAndDropCell* bin = Cell("Bin", CellType::DropOnly, {900, 300});
    bin->removeDroppedItems = true;
    ws::Ref<DragAndDropItem> a = MakeItem("A", first);
    ws::Ref<DragAndDropItem> b = MakeItem("B", second);

    // One frame: A is dropped and marked to go; B is picked up and dropped too.
    Press(CentreOf(first));
    MoveTo(CentreOf(first), CentreOf(bin));
    // These events are only queued; the single Step below handles them all in one frame.
    events.InjectRelease(Finger, CentreOf(bin));
    events.InjectPress(Finger, CentreOf(second));
    // A short move first to begin the drag, then the long one to the bin.
    events.InjectMove(Finger, CentreOf(second) + ws::Vec2{0, 40});
    events.InjectMove(Finger, CentreOf(bin));
    events.InjectRelease(Finger, CentreOf(bin));
    Step();

    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(bin->GetObject()->GetChildCount(), 0u);
    // One announcement for each item. If the second drop had picked A again, which was already
    // marked, B would still be in the bin.
    EXPECT_EQ(probe->Count(TriggerType::ItemWillBeDestroyed), 2u);
}

TEST_F(DragAndDropCellTest, ItemInNoCellIsDestroyedWithoutARequest) {
    DragAndDropCell* target = Cell("Target", CellType::Swap, {600, 300});
    ws::Object* loose = MakeGroup("Loose", screen);
    // Gives the group a place and a size of its own, so that the finger has something to press at
    // {300, 300}.
    loose->Transform().anchorMax = {0, 0};
    loose->Transform().sizeDelta = {100, 100};
    loose->Transform().anchoredPosition = {300, 300};
    DragAndDropItem* raw = MakeItem("A", nullptr);
    // Without keeping its world position, the item takes its place relative to the group and so
    // lies under the finger.
    raw->GetObject()->SetParent(loose, ws::KeepWorldPosition::No);
    ws::Ref<DragAndDropItem> a = raw;

    // Uses the form of Drag that takes points, since there is no source cell to name.
    Drag(CentreOf(loose), CentreOf(target));

    EXPECT_FALSE(a);
    EXPECT_EQ(target->GetItem(), nullptr);
    EXPECT_TRUE(probe->seen.empty());
}

TEST_F(DragAndDropCellTest, DragEndingOverNoCellSendsNothingAndLeavesTheItem) {
    DragAndDropCell* source = Cell("Source", CellType::Swap, {300, 300});
    DragAndDropItem* a = MakeItem("A", source);

    // The end point is far from the only cell, so the release finds no target.
    Drag(CentreOf(source), Vec2{1500, 1000});

    EXPECT_EQ(a->GetCell(), source);
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_EQ(Icon(), nullptr);
    EXPECT_EQ(IconCount(), 0u);
    // An image that is no raycast target is not hit by the pointer, and the item could not be
    // picked up a second time.
    EXPECT_TRUE(OwnImageOf(a).raycastTarget);
}

TEST_F(DragAndDropCellTest, RefusedRequestLeavesTheItemAndItsNoticeCarriesTheRefusal) {
    DragAndDropCell* source = Cell("Source", CellType::Swap, {300, 300});
    DragAndDropCell* target = Cell("Target", CellType::Swap, {600, 300});
    DragAndDropItem* a = MakeItem("A", source);
    probe->refuse = [](const Descriptor&) {
        return true;
    };

    Drag(source, target);

    EXPECT_EQ(a->GetCell(), source);
    EXPECT_EQ(target->GetItem(), nullptr);
    // A refused drop still gets its notice, so a receiver can count on an end for the request and
    // reads the outcome from the permission.
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_FALSE(probe->seen[0].permission);
    EXPECT_EQ(probe->seen[1].type, TriggerType::DropEventEnd);
    EXPECT_FALSE(probe->seen[1].permission);
}

TEST_F(DragAndDropCellTest, WithoutReceiversEveryRequestIsGranted) {
    // A disabled probe receives nothing, so nobody answers the request, and a request without an
    // answer counts as granted.
    screen->GetComponent<EventProbe>()->SetEnabled(false);
    DragAndDropCell* source = Cell("Source", CellType::Swap, {300, 300});
    DragAndDropCell* target = Cell("Target", CellType::Swap, {600, 300});
    DragAndDropItem* a = MakeItem("A", source);
    Drag(source, target);
    EXPECT_EQ(a->GetCell(), target);
}

TEST_F(DragAndDropCellTest, NoticeOfACellSwitchedOffBeforeTheDragEndsIsNeverSent) {
    DragAndDropCell* source = Cell("Source", CellType::Swap, {300, 300});
    DragAndDropCell* target = Cell("Target", CellType::Swap, {600, 300});
    MakeItem("A", source);
    // The hook runs while the request is being handled, so the target is switched off after the
    // drop was accepted for asking but before its notice is due.
    probe->onEvent = [&](Descriptor& desc) {
        if (desc.triggerType == TriggerType::DropRequest)
            target->GetObject()->SetActive(false);
    };
    Drag(source, target);
    // Another frame, to show that the notice is dropped for good and not just late.
    Step();
    EXPECT_EQ(probe->Count(TriggerType::DropRequest), 1u);
    EXPECT_EQ(probe->Count(TriggerType::DropEventEnd), 0u);
}

// The receiver destroys the item of whatever request it gets, so the drop has to go on with an
// item that is going away under it.
TEST_F(DragAndDropCellTest, ReceiverThatDestroysTheDraggedItemLeavesNothingDangling) {
    DragAndDropCell* left = Cell("Left", CellType::Swap, {300, 300});
    DragAndDropCell* right = Cell("Right", CellType::Swap, {600, 300});
    ws::Ref<DragAndDropItem> a = MakeItem("A", left);
    MakeItem("B", right);
    probe->onEvent = [&](Descriptor& desc) {
        if (desc.triggerType == TriggerType::DropRequest)
            if (DragAndDropItem* item = desc.item.Get())
                ws::Destroy(item->GetObject());
    };
    Drag(left, right);
    Step();
    EXPECT_FALSE(a);
    // This state is static and shared by all items, so a leftover would carry over into the next
    // drag.
    EXPECT_FALSE(DragAndDropItem::draggedItem);
    EXPECT_FALSE(DragAndDropItem::dragDisabled);
    EXPECT_EQ(IconCount(), 0u);
    // An upper bound only: whether B survives depends on whether its own request was sent, and the
    // test leaves that open.
    EXPECT_LE(left->GetObject()->GetChildCount(), 1u);
    EXPECT_LE(right->GetObject()->GetChildCount(), 1u);
}

TEST_F(DragAndDropCellTest, AddItemAnnouncesTheReplacedItemBeforeTheAddedOne) {
    DragAndDropCell* cell = Cell("Cell", CellType::Swap, {300, 300});
    MakeItem("Old", cell);
    DragAndDropItem* fresh = MakeItem("Fresh", nullptr);

    // Called directly, without a drag, so there are no requests or notices, only the destruction
    // of the old item and the arrival of the new one.
    cell->AddItem(fresh);

    EXPECT_EQ(cell->GetItem(), fresh);
    ASSERT_EQ(probe->seen.size(), 2u);
    EXPECT_EQ(probe->seen[0].type, TriggerType::ItemWillBeDestroyed);
    EXPECT_EQ(probe->seen[0].item, "Old");
    EXPECT_EQ(probe->seen[1].type, TriggerType::ItemAdded);
    EXPECT_EQ(probe->seen[1].item, "Fresh");
    // An added item has no cell it came from, so the cell names itself as source and destination.
    EXPECT_EQ(probe->seen[1].source + probe->seen[1].destination, "CellCell");
    EXPECT_FALSE(probe->seen[1].permission);
    // Adding null leaves the cell as it is and sends nothing.
    cell->AddItem(nullptr);
    EXPECT_EQ(probe->seen.size(), 2u);
}

TEST_F(DragAndDropCellTest, RemoveItemAnnouncesAndDestroysTheItem) {
    DragAndDropCell* cell = Cell("Cell", CellType::Swap, {300, 300});
    ws::Ref<DragAndDropItem> a = MakeItem("A", cell);
    cell->RemoveItem();
    // The cell gives up its item at once, while the object itself is gone only after the next
    // frame.
    EXPECT_EQ(cell->GetItem(), nullptr);
    EXPECT_EQ(ColourOf(cell), EmptyColour);
    Step();
    EXPECT_FALSE(a);
    ASSERT_EQ(probe->seen.size(), 1u);
    EXPECT_EQ(probe->seen[0].type, TriggerType::ItemWillBeDestroyed);
    // Removing from an empty cell is allowed and announces nothing.
    cell->RemoveItem();
    EXPECT_EQ(probe->seen.size(), 1u);
}

TEST_F(DragAndDropCellTest, CopiedCellHoldsItsOwnCopyOfTheItemAndTakesDrops) {
    DragAndDropCell* prefab = Cell("Prefab", CellType::Swap, {300, 300});
    MakeItem("A", prefab);
    Object* copyObject = ws::Instantiate(*prefab->GetObject(), screen);
    // Moved aside, since the copy would otherwise lie exactly on the prefab and the finger could
    // not tell them apart.
    copyObject->Transform().anchoredPosition = {600, 300};
    auto* copy = copyObject->GetComponent<DragAndDropCell>();
    ASSERT_NE(copy, nullptr);
    DragAndDropItem* copiedItem = copy->GetItem();
    ASSERT_NE(copiedItem, nullptr);
    // The copied cell must refer to the item copied with it; with the prefab's item, the drag
    // below would empty the wrong cell.
    EXPECT_NE(copiedItem, prefab->GetItem());
    DragAndDropCell* target = Cell("Target", CellType::Swap, {900, 300});

    Drag(copy, target);

    EXPECT_EQ(target->GetItem(), copiedItem);
    EXPECT_EQ(copy->GetItem(), nullptr);
    EXPECT_NE(prefab->GetItem(), nullptr);
    EXPECT_EQ(ColourOf(copy), EmptyColour);
}

// ---- Word building

class WordBuildingDropTest : public DragAndDropCellTest {
protected:
    // Sets up a tile slot that never runs out and a build area that destroys what lands on it,
    // because the controller records the dropped tile itself.
    void SetUp() override {
        DragAndDropCellTest::SetUp();
        controller = MakeController<WordBuildingStandIn>("LXC_City12Controller");
        slot = Cell("Slot", CellType::DragOnly, {300, 300});
        slot->unlimitedSource = true;
        tile = MakeItem("ir", slot);
        buildArea = Cell("DroppableCell", CellType::DropOnly, {900, 300}, CellLocation::DroppableArea);
        buildArea->removeDroppedItems = true;
        // Starts out unreachable for the pointer. The drag of a tile from outside switches it on
        // and the end of the drag switches it off again.
        Must(buildArea->GetObject()->GetComponent<ws::Image>()).raycastTarget = false;
        controller->droppableCell = buildArea;
    }

    bool BuildAreaIsTarget() const {
        return Must(buildArea->GetObject()->GetComponent<ws::Image>()).raycastTarget;
    }

    WordBuildingStandIn* controller = nullptr;
    DragAndDropCell* slot = nullptr;
    DragAndDropItem* tile = nullptr;
    DragAndDropCell* buildArea = nullptr;
};

TEST_F(WordBuildingDropTest, TileDropCallsTheControllerOnceBeforePlacingAndThenLaysOut) {
    Press(CentreOf(slot));
    MoveTo(CentreOf(slot), CentreOf(buildArea));
    // Checked in mid-drag, before the release switches the area off again.
    EXPECT_TRUE(BuildAreaIsTarget());
    Release(CentreOf(buildArea));

    EXPECT_FALSE(BuildAreaIsTarget());
    EXPECT_EQ(controller->dropped, std::vector<std::string>{"ir"});
    EXPECT_EQ(controller->manualDrops, 1);
    EXPECT_FALSE(controller->itemWasInBuildArea);
    EXPECT_EQ(controller->layouts, 1);
    EXPECT_EQ(slot->GetItem(), tile);
    // The dropped copy is destroyed after the controller has seen it, while the slot keeps the
    // original tile.
    EXPECT_EQ(buildArea->GetObject()->GetChildCount(), 0u);
    EXPECT_EQ(probe->Count(TriggerType::ItemWillBeDestroyed), 1u);
}

TEST_F(WordBuildingDropTest, BuildAreaIsNoTargetWhileATileFromInsideTheBuildAreaIsDragged) {
    // The cell itself lies in the droppable area, and that decides: its tile already belongs to
    // the word, so the build area stays switched off.
    DragAndDropCell* placed = Cell("Placed", CellType::Swap, {900, 700}, CellLocation::DroppableArea);
    MakeItem("ea", placed);
    Press(CentreOf(placed));
    MoveTo(CentreOf(placed), Vec2{900, 900});
    EXPECT_FALSE(BuildAreaIsTarget());
    // Ends the drag, so that the static drag state is clear for the next test.
    Release(Vec2{900, 900});
}

// The screen switches its tiles off while it places one; the dragged tile's
// going inactive ends the drag at once and it gets no drag end of its own.
TEST_F(WordBuildingDropTest, TilesSwitchedOffDuringTheDropEndTheDragAtOnce) {
    // Runs inside the drop, while the dragged tile is still being handled.
    controller->onDrop = [&](DragAndDropItem&) {
        tile->SetEnabled(false);
    };
    Drag(slot, buildArea);
    EXPECT_FALSE(DragAndDropItem::dragDisabled);
    EXPECT_FALSE(DragAndDropItem::draggedItem);
    EXPECT_EQ(IconCount(), 0u);
    // The drop is still finished although the drag ended early: one layout and one notice.
    EXPECT_EQ(controller->layouts, 1);
    EXPECT_EQ(probe->Count(TriggerType::DropEventEnd), 1u);
}

// ---- Closed sort

TEST_F(DragAndDropCellTest, JarThatRefusesAWordLeavesBothCellsUnchanged) {
    auto* jars = MakeController<JarsStandIn>("BNF_JarsController");
    DragAndDropCell* home = Cell("Home", CellType::DragOnly, {300, 300});
    DragAndDropCell* jar = Cell("Jar1", CellType::DropOnly, {600, 300});
    DragAndDropItem* word = MakeItem("cake", home);
    jars->accept = false;

    // Ends beside the centre of the jar at {600, 300}, so the position check below can tell the
    // finger's position from that of the cell.
    Drag(CentreOf(home), Vec2{610, 290});

    EXPECT_EQ(jars->asked, std::vector<std::string>{"cake Jar1"});
    EXPECT_EQ(jars->lastPosition, (ws::Vec3{610, 290, 0}));
    EXPECT_EQ(word->GetCell(), home);
    EXPECT_EQ(jar->GetItem(), nullptr);
    EXPECT_EQ(ColourOf(jar), EmptyColour);
    EXPECT_EQ(ColourOf(home), FullColour);

    // Only the answer changes. The same word then lands in the same jar, so the refusal left both
    // cells ready for use.
    jars->accept = true;
    Drag(home, jar);
    EXPECT_EQ(word->GetCell(), jar);
    EXPECT_EQ(ColourOf(jar), FullColour);
    EXPECT_EQ(ColourOf(home), EmptyColour);
}

// ---- Open sort

class OpenSortDropTest : public DragAndDropCellTest {
protected:
    // The tags of the board cells select the colour of the tack. The last cell gets no location
    // and so stays undefined, which for a pinned word means going home.
    void SetUp() override {
        DragAndDropCellTest::SetUp();
        cork = MakeController<CorkStandIn>("BNF_CorkController");
        home = Cell("Home1", CellType::DragOnly, {300, 300}, CellLocation::Source);
        board = Cell("BoardCell1", CellType::Swap, {600, 300}, CellLocation::PlayArea);
        board->GetObject()->SetTag("RedTack");
        otherBoard = Cell("BoardCell2", CellType::Swap, {900, 300}, CellLocation::PlayArea);
        otherBoard->GetObject()->SetTag("BlueTack");
        sendHome = Cell("SendHomeCell", CellType::Swap, {1200, 300});
        word = MakeItem("Word1", home, "rain", true);
        cork->homes.emplace_back("rain", home);
    }

    // Fetched anew at each call through the word's child object, so the tests read the tack as it
    // is now.
    ws::Image* Tack() const {
        return &Must(Must(word->GetObject()->FindChild("Tack")).GetComponent<ws::Image>());
    }

    CorkStandIn* cork = nullptr;
    DragAndDropCell* home = nullptr;
    DragAndDropCell* board = nullptr;
    DragAndDropCell* otherBoard = nullptr;
    DragAndDropCell* sendHome = nullptr;
    DragAndDropItem* word = nullptr;
};

// The word shows its tack only on the board. The cell's tag picks the sprite, and the controller
// is told where the word now hangs.
TEST_F(OpenSortDropTest, WordPinnedOnABoardCellShowsTheCellsTack) {
    Drag(home, board);
    EXPECT_EQ(word->GetCell(), board);
    EXPECT_TRUE(Tack()->IsEnabled());
    EXPECT_EQ(Tack()->sprite, cork->redTack);
    EXPECT_EQ(cork->remembered, std::vector<std::string>{"Word1 BoardCell1"});
}

TEST_F(OpenSortDropTest, PinnedWordMovedToAnotherBoardCellTakesItsTack) {
    Drag(home, board);
    Drag(board, otherBoard);
    EXPECT_EQ(word->GetCell(), otherBoard);
    EXPECT_EQ(Tack()->sprite, cork->blueTack);
    // Only the last entry is of interest, since pinning the word the first time was remembered
    // too.
    EXPECT_EQ(cork->remembered.back(), "Word1 BoardCell2");
}

TEST_F(OpenSortDropTest, SwappedPinnedWordsTradeTackColours) {
    DragAndDropCell* home2 = Cell("Home2", CellType::DragOnly, {300, 600}, CellLocation::Source);
    DragAndDropItem* second = MakeItem("Word2", home2, "train", true);
    Drag(home, board);
    Drag(home2, otherBoard);
    // Forgets the two pinnings, so that only the swap is compared below.
    cork->remembered.clear();

    Drag(board, otherBoard);

    EXPECT_EQ(word->GetCell(), otherBoard);
    EXPECT_EQ(second->GetCell(), board);
    EXPECT_EQ(Tack()->sprite, cork->blueTack);
    EXPECT_EQ(Must(Must(second->GetObject()->FindChild("Tack")).GetComponent<ws::Image>()).sprite,
              cork->redTack);
    // Both words are remembered with their new cells, the dragged one first.
    EXPECT_EQ(cork->remembered, (std::vector<std::string>{"Word1 BoardCell2", "Word2 BoardCell1"}));
}

TEST_F(OpenSortDropTest, PinnedWordDroppedOnAnUndefinedCellGoesBackToItsHomeCell) {
    Drag(home, board);
    cork->remembered.clear();

    Drag(board, sendHome);

    // The home is looked up by the word's text, "rain", and not by its object name.
    EXPECT_EQ(cork->asked, std::vector<std::string>{"rain"});
    EXPECT_EQ(cork->remembered, std::vector<std::string>{"Word1 Home1"});
    EXPECT_EQ(word->GetCell(), home);
    EXPECT_EQ(word->GetObject()->Transform().GetLocalPosition(), (ws::Vec3{0, 0, 0}));
    // The word never settles in the cell it was dropped on; that cell only sends it home.
    EXPECT_EQ(sendHome->GetItem(), nullptr);
    EXPECT_FALSE(Tack()->IsEnabled());
    EXPECT_EQ(ColourOf(board), EmptyColour);
    EXPECT_EQ(ColourOf(home), FullColour);
}

TEST_F(OpenSortDropTest, WordInItsHomeCellStaysThereWhenDroppedOnAnUndefinedOrOccupiedCell) {
    DragAndDropCell* home2 = Cell("Home2", CellType::DragOnly, {300, 600}, CellLocation::Source);
    MakeItem("Word2", home2, "train", true);
    Drag(home2, board);
    // Drops the entry made by pinning Word2, so the list stays empty unless one of the next two
    // drags adds to it.
    cork->remembered.clear();

    Drag(home, sendHome);
    // The board cell holds Word2 by now. A word from a home cell does not swap with a pinned one,
    // so it stays where it is.
    Drag(home, board);

    EXPECT_EQ(word->GetCell(), home);
    EXPECT_TRUE(cork->remembered.empty());
    EXPECT_FALSE(Tack()->IsEnabled());
}

TEST_F(OpenSortDropTest, UnknownTagKeepsTheTacksPicture) {
    board->GetObject()->SetTag("PurpleTack");
    // Set beforehand, so that an unchanged picture can be told from one that was never set.
    Tack()->sprite = "Tacks/Old";
    Drag(home, board);
    EXPECT_TRUE(Tack()->IsEnabled());
    EXPECT_EQ(Tack()->sprite, ws::Sprite("Tacks/Old"));
}

TEST_F(OpenSortDropTest, WordWithoutAKnownHomeStaysOnTheBoard) {
    // Pinning needs no home, so the first drag still works; only the way back finds none.
    cork->homes.clear();
    Drag(home, board);
    Drag(board, sendHome);
    EXPECT_EQ(word->GetCell(), board);
    // The failed lookup is logged once, and the word stays pinned where the player can still reach
    // it.
    EXPECT_EQ(errorLines.size(), 1u);
}

} // namespace
} // namespace grabble_test
