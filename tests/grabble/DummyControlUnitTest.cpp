/*
 * Drives two DummyControlUnit components through drags, direct event calls and their own item
 * methods, and checks the debug lines that result. The fixture's log sink gathers those lines in
 * debugLines, so a check compares its whole content, order included. Tiles sit in cells below each
 * unit's object, and that object's name is the one that turns up in the text.
 */
#include "GrabbleFixture.h"

#include "Grabble/Scripts/DummyControlUnit.h"

namespace grabble_test {
namespace {

using ws::Object;

class DummyControlUnitTest : public GrabbleTest {
protected:
    // The base goes first because it makes the screen that both groups hang from. The left unit
    // gets two cells and the right unit one, so a unit can be tested partly filled, full or empty.
    void SetUp() override {
        GrabbleTest::SetUp();
        leftUnitObject = MakeGroup("LeftUnit", screen);
        rightUnitObject = MakeGroup("RightUnit", screen);
        leftUnit = leftUnitObject->AddComponent<DummyControlUnit>();
        rightUnit = rightUnitObject->AddComponent<DummyControlUnit>();
        left1 = MakeCell("L1", leftUnitObject, CellType::Swap, {300, 300});
        left2 = MakeCell("L2", leftUnitObject, CellType::Swap, {300, 600});
        right1 = MakeCell("R1", rightUnitObject, CellType::Swap, {900, 300});
    }

    Object* leftUnitObject = nullptr;
    Object* rightUnitObject = nullptr;
    DummyControlUnit* leftUnit = nullptr;
    DummyControlUnit* rightUnit = nullptr;
    DragAndDropCell* left1 = nullptr;
    DragAndDropCell* left2 = nullptr;
    DragAndDropCell* right1 = nullptr;
};

// Both cells are filled, so one drag moves two tiles: A goes right and B comes back. Both requests
// are logged before either drop.
TEST_F(DummyControlUnitTest, SwapBetweenUnitsWritesRequestsAndSuccessfulDrops) {
    MakeItem("A", left1);
    MakeItem("B", right1);
    Drag(left1, right1);
    EXPECT_EQ(debugLines, (std::vector<std::string>{
                              "Request A from LeftUnit to RightUnit",
                              "Request B from RightUnit to LeftUnit",
                              "Successful drop A from LeftUnit to RightUnit",
                              "Successful drop B from RightUnit to LeftUnit",
                          }));
}

TEST_F(DummyControlUnitTest, RefusedRequestIsLoggedAsADeniedDrop) {
    // Sits on the screen, above both units, and withdraws permission from the events it receives.
    // The request is still logged, and the end of the drag then reads as denied.
    struct Refuser final : ws::Component, GrabbleEventReceiver {
        void OnGrabbleEvent(Descriptor& desc) override { desc.permission = false; }
    };
    screen->AddComponent<Refuser>();
    DragAndDropItem* a = MakeItem("A", left1);
    Drag(left1, right1);
    EXPECT_EQ(a->GetCell(), left1);
    EXPECT_EQ(debugLines, (std::vector<std::string>{
                              "Request A from LeftUnit to RightUnit",
                              "Denied drop A from LeftUnit to RightUnit",
                          }));
}

TEST_F(DummyControlUnitTest, EveryKindOfEventGetsItsLine) {
    DragAndDropItem* item = MakeItem("A", left1);
    GrabbleEventReceiver& receiver = *leftUnit;
    // Permission is left at its default, so DropEventEnd reads as denied, and it must still be
    // false after the call. ItemAdded names the destination's unit, ItemWillBeDestroyed the
    // source's.
    const std::pair<TriggerType, const char*> cases[] = {
        {TriggerType::DropRequest, "Request A from LeftUnit to RightUnit"},
        {TriggerType::DropEventEnd, "Denied drop A from LeftUnit to RightUnit"},
        {TriggerType::ItemAdded, "Item A added into RightUnit"},
        {TriggerType::ItemWillBeDestroyed, "Item A will be destroyed from LeftUnit"},
        {static_cast<TriggerType>(7), "Unknown drag and drop event"},
    };
    for (const auto& [type, line] : cases) {
        Descriptor desc;
        desc.triggerType = type;
        desc.sourceCell = left1;
        desc.destinationCell = right1;
        desc.item = item;
        debugLines.clear();
        receiver.OnGrabbleEvent(desc);
        EXPECT_EQ(debugLines, std::vector<std::string>{line});
        EXPECT_FALSE(desc.permission);
    }
}

TEST_F(DummyControlUnitTest, AddItemInFreeCellFillsTheFirstFreeCellWithACopy) {
    DragAndDropItem* template_ = MakeItem("Tile", right1);
    MakeItem("A", left1);

    // left1 is taken, so the copy must land in left2, while the template stays in the other unit's
    // cell.
    leftUnit->AddItemInFreeCell(template_);

    DragAndDropItem* added = left2->GetItem();
    ASSERT_NE(added, nullptr);
    EXPECT_NE(added, template_);
    EXPECT_EQ(right1->GetItem(), template_);
    EXPECT_EQ(debugLines,
              std::vector<std::string>{"Item " + added->GetObject()->GetName() + " added into LeftUnit"});

    // Full now: nothing changes.
    debugLines.clear();
    leftUnit->AddItemInFreeCell(template_);
    EXPECT_TRUE(debugLines.empty());
    EXPECT_EQ(left2->GetObject()->GetChildCount(), 1u);
    Step();
    EXPECT_EQ(left1->GetObject()->GetChildCount(), 1u);
}

TEST_F(DummyControlUnitTest, RemoveFirstItemRemovesOnlyTheFirstAndNothingFromEmptyCells) {
    // left1 is empty, so the unit has to pass over it to find A. The Ref reads false once the item
    // is gone, which is checked only after a frame has run.
    ws::Ref<DragAndDropItem> a = MakeItem("A", left2);
    rightUnit->RemoveFirstItem();
    EXPECT_TRUE(debugLines.empty());

    leftUnit->RemoveFirstItem();
    EXPECT_EQ(debugLines, std::vector<std::string>{"Item A will be destroyed from LeftUnit"});
    Step();
    EXPECT_FALSE(a);
    debugLines.clear();
    leftUnit->RemoveFirstItem();
    EXPECT_TRUE(debugLines.empty());
}

} // namespace
} // namespace grabble_test
