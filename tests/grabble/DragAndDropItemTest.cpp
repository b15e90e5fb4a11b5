/*
 * Plays presses, moves and releases through the fixture and checks what one drag does to the
 * items, the icon on the drag layer and the static state of DragAndDropItem. A drag runs through a
 * press on an item, a move that raises the start event and shows the icon, and an end that raises
 * the end event and then clears draggedItem, sourceCell, content and dragDisabled. Because that
 * state belongs to the class and not to an item, several tests end a drag from elsewhere (another
 * item, a second finger, a screen change) and check that nothing is left behind to block the next
 * one.
 */
#include "GrabbleFixture.h"

#include <cmath>
#include <ostream>

namespace grabble_test {
namespace {

using ws::Object;
using ws::Vec2;

class DragAndDropItemTest : public GrabbleTest {};

// Two items are made, one in a cell and one in none, to show that the layer is made once and then
// shared. It has to be a root object, since the loop below finds it by name among the scene's
// roots.
TEST_F(DragAndDropItemTest, FirstItemMakesOnePixelDragLayerOnTopAndSwitchesMultiTouchOff) {
    ASSERT_TRUE(events.IsMultiTouchEnabled());
    DragAndDropCell* cell = MakeCell("Cell", screen, CellType::Swap, {300, 300});
    MakeItem("A", cell);
    MakeItem("B", nullptr);

    ws::Layer* canvas = DragAndDropItem::GetCanvas();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->GetObject()->GetName(), "DragAndDropCanvas");
    EXPECT_EQ(canvas->GetObject()->GetParent(), nullptr);
    EXPECT_EQ(canvas->sortOrder, 100);
    EXPECT_EQ(canvas->GetUnits(), ws::LayerUnits::ScreenPixels);
    EXPECT_FALSE(events.IsMultiTouchEnabled());
    int layers = 0;
    for (std::size_t i = 0; i < engine.GetScene().GetRootCount(); ++i)
        layers += engine.GetScene().GetRoot(i)->GetName() == "DragAndDropCanvas" ? 1 : 0;
    EXPECT_EQ(layers, 1);
}

TEST_F(DragAndDropItemTest, EachScreenGetsItsOwnDragLayer) {
    engine.GetScreens().Register(1, [](ws::Scene&) {
        Object* root = MakeScreen();
        MakeItem("A", MakeCell("Cell", root, CellType::Swap, {300, 300}));
    });
    engine.LoadScreenNow(1);
    // A Ref turns false when its object is gone, which a plain pointer could not show. Loading the
    // same screen again must empty this one, while GetCanvas already returns the layer of the new
    // scene.
    ws::Ref<ws::Layer> first = DragAndDropItem::GetCanvas();
    ASSERT_TRUE(first);
    engine.LoadScreenNow(1);
    EXPECT_FALSE(first);
    EXPECT_NE(DragAndDropItem::GetCanvas(), nullptr);
}

// One screen size with the icon scale and label offset expected there. Both follow the height in
// proportion to 1536: a height of 768 is half of it, so 1.4 becomes 0.7 and the offset {-5, 10}
// becomes {-2.5, 5}.
struct IconCase {
    int screenWidth;
    int screenHeight;
    float scale;
    Vec2 labelOffset;
};

// GoogleTest finds this overload through the namespace of IconCase and uses it to print the
// parameter, so a failed case reads "1024x768" and not as a dump of bytes.
void PrintTo(const IconCase& c, std::ostream* out) {
    *out << c.screenWidth << "x" << c.screenHeight;
}

class DragIconGeometryTest : public DragAndDropItemTest, public testing::WithParamInterface<IconCase> {};

// Follows one drag from press to release. The size is set and a frame stepped before the cell and
// item are made, so that they are laid out, and the icon scaled, for the screen under test.
TEST_P(DragIconGeometryTest, IconIsTheItemsFrameScaledByScreenHeightAndFollowsTheFinger) {
    const IconCase& c = GetParam();
    engine.SetScreenSize(c.screenWidth, c.screenHeight);
    Step(); // the layers fit the new screen
    DragAndDropCell* cell = MakeCell("Cell", screen, CellType::Swap, {300, 300});
    DragAndDropItem* item = MakeItem("A", cell, "ai");

    const Vec2 start = CentreOf(cell);
    Press(start);
    MoveTo(start, start + Vec2{0, 60});

    Object* icon = Icon();
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->GetName(), "Content");
    EXPECT_EQ(icon->GetParent(), DragAndDropItem::GetCanvas()->GetObject());
    // The icon keeps the item's unscaled size at both resolutions; only localScale carries the
    // screen height. On the layer, which counts in screen pixels, that gives 80 x 1.4 = 112 by 84
    // pixels at height 1536, and 56 by 42 at height 768.
    EXPECT_EQ(icon->Transform().GetSize(), (Vec2{80, 60}));
    EXPECT_FLOAT_EQ(icon->Transform().localScale.x, c.scale);
    EXPECT_FLOAT_EQ(icon->Transform().localScale.y, c.scale);
    EXPECT_FLOAT_EQ(icon->Transform().localScale.z, c.scale);
    const ws::Vec3 finger = icon->Transform().GetPosition();
    EXPECT_FLOAT_EQ(finger.x, start.x);
    EXPECT_FLOAT_EQ(finger.y, start.y + 60);

    auto* image = icon->GetComponent<ws::Image>();
    ASSERT_NE(image, nullptr);
    // The icon lies under the finger on the topmost layer. As a raycast target it would catch the
    // pointer itself and hide the cell below from the drop; the same holds for its label.
    EXPECT_FALSE(image->raycastTarget);
    EXPECT_EQ(image->sprite, ws::Sprite("Tiles/A"));
    EXPECT_EQ(image->color, (ws::Color{0.2f, 0.4f, 0.6f, 1}));
    ASSERT_EQ(icon->GetChildCount(), 1u);
    Object* labelObject = icon->GetChild(0);
    auto* label = labelObject->GetComponent<ws::Text>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "ai");
    EXPECT_EQ(label->fontSize, 40);
    EXPECT_EQ(label->font, "Fonts/Tiles");
    EXPECT_EQ(label->material, "Fonts/Tiles");
    EXPECT_EQ(label->alignment, ws::TextAnchor::MiddleCenter);
    EXPECT_EQ(label->horizontalOverflow, ws::HorizontalWrapMode::Overflow);
    EXPECT_EQ(label->verticalOverflow, ws::VerticalWrapMode::Overflow);
    EXPECT_FALSE(label->raycastTarget);
    // The offset is compared in local units of the icon, before the icon's own scale is applied.
    const ws::Vec3 offset = labelObject->Transform().GetLocalPosition();
    EXPECT_NEAR(offset.x, c.labelOffset.x, 1e-3);
    EXPECT_NEAR(offset.y, c.labelOffset.y, 1e-3);
    // On the screen the icon is 1.4 times the item's own size there.
    const ws::Rect iconRect = icon->Transform().GetScreenRect();
    const ws::Rect itemRect = item->GetObject()->Transform().GetScreenRect();
    EXPECT_NEAR(iconRect.w, 1.4f * itemRect.w, 1e-2);
    EXPECT_NEAR(iconRect.h, 1.4f * itemRect.h, 1e-2);

    Release(start + Vec2{0, 60});
    EXPECT_EQ(Icon(), nullptr);
    EXPECT_EQ(IconCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(ScreenHeights, DragIconGeometryTest,
                         testing::Values(IconCase{2048, 1536, 1.4f, {-5, 10}},
                                         IconCase{1024, 768, 0.7f, {-2.5f, 5}}));

// Checks the order of events against state: the shared fields are filled before the start event is
// raised, and cleared only after the end event. Subscribers may therefore read them in both
// handlers.
TEST_F(DragAndDropItemTest, DragSetsTheSharedStateAndItsEndClearsIt) {
    DragAndDropCell* cell = MakeCell("Cell", screen, CellType::Swap, {300, 300});
    DragAndDropItem* item = MakeItem("A", cell);
    std::vector<std::string> raised;
    const int start = DragAndDropItem::OnItemDragStartEvent.Subscribe([&](DragAndDropItem& i) {
        raised.push_back("start " + i.GetObject()->GetName());
        EXPECT_EQ(DragAndDropItem::draggedItem.Get(), &i);
        EXPECT_EQ(DragAndDropItem::sourceCell.Get(), cell);
        EXPECT_TRUE(DragAndDropItem::content);
    });
    const int end = DragAndDropItem::OnItemDragEndEvent.Subscribe([&](DragAndDropItem& i) {
        raised.push_back("end " + i.GetObject()->GetName());
        // The state still holds its values while the end is raised.
        EXPECT_EQ(DragAndDropItem::draggedItem.Get(), &i);
    });

    Press(CentreOf(cell));
    MoveTo(CentreOf(cell), Vec2{300, 600});
    // Between start and end, dragDisabled is true and the item's own image takes no raycasts, so
    // the pointer reaches what lies beneath the item.
    EXPECT_TRUE(DragAndDropItem::dragDisabled);
    EXPECT_FALSE(OwnImageOf(item).raycastTarget);
    Release(Vec2{300, 600});

    EXPECT_FALSE(DragAndDropItem::dragDisabled);
    EXPECT_FALSE(DragAndDropItem::draggedItem);
    EXPECT_FALSE(DragAndDropItem::content);
    EXPECT_FALSE(DragAndDropItem::sourceCell);
    EXPECT_EQ(raised, (std::vector<std::string>{"start A", "end A"}));
    // The events are static and outlive this test, while the handlers capture its local variables
    // by reference. They must be unsubscribed before those variables go out of scope.
    DragAndDropItem::OnItemDragStartEvent.Unsubscribe(start);
    DragAndDropItem::OnItemDragEndEvent.Unsubscribe(end);
}

// With removeSourceItemOnPick set, the item stays in its cell during the drag and only its image
// and label are disabled. The release point has no cell, so the item must reappear where it was.
TEST_F(DragAndDropItemTest, ItemLiftedOnPickHidesItsImageAndLabelUntilTheDragEnds) {
    DragAndDropCell* cell = MakeCell("Cell", screen, CellType::Swap, {300, 300});
    DragAndDropItem* item = MakeItem("A", cell);
    item->removeSourceItemOnPick = true;
    auto* image = item->GetObject()->GetComponent<ws::Image>();
    auto* label = item->GetObject()->GetComponentInChildren<ws::Text>();

    Press(CentreOf(cell));
    MoveTo(CentreOf(cell), Vec2{1500, 1000});
    EXPECT_FALSE(image->IsEnabled());
    EXPECT_FALSE(label->IsEnabled());
    Release(Vec2{1500, 1000});

    EXPECT_TRUE(image->IsEnabled());
    EXPECT_TRUE(label->IsEnabled());
    EXPECT_EQ(item->GetCell(), cell);
}

// The cell has a colour tag and lies in the PlayArea, but no cork controller exists here. The drag
// hides the tack, and its end has no colours to choose from, so the tack stays hidden and keeps
// its old sprite.
TEST_F(DragAndDropItemTest, TacksHideAtEveryDragBeginAndStayHiddenOffTheCorkBoard) {
    DragAndDropCell* cell = MakeCell("Cell", screen, CellType::Swap, {300, 300}, CellLocation::PlayArea);
    cell->GetObject()->SetTag("GreenTack");
    DragAndDropItem* item = MakeItem("A", cell, "", true);
    ws::Image* tack = &Must(Must(item->GetObject()->FindChild("Tack")).GetComponent<ws::Image>());
    tack->sprite = "Tacks/Before";

    Drag(CentreOf(cell), Vec2{1500, 1000});

    EXPECT_FALSE(tack->IsEnabled());
    EXPECT_EQ(tack->sprite, ws::Sprite("Tacks/Before"));
}

TEST_F(DragAndDropItemTest, TacksShowTheBoardCellsColourAfterADragOverNoCell) {
    auto* cork = MakeController<CorkStandIn>("BNF_CorkController");
    DragAndDropCell* cell = MakeCell("Cell", screen, CellType::Swap, {300, 300}, CellLocation::PlayArea);
    DragAndDropItem* item = MakeItem("A", cell, "", true);
    ws::Image* tack = &Must(Must(item->GetObject()->FindChild("Tack")).GetComponent<ws::Image>());

    struct Case {
        const char* tag;
        ws::Sprite expected;
    };
    const Case cases[] = {{"GreenTack", cork->greenTack},
                          {"BlueTack", cork->blueTack},
                          {"OrangeTack", cork->orangeTack},
                          {"RedTack", cork->redTack},
                          {"MagentaTack", cork->magentaTack}};
    // One item and cell serve all five colours, so each pass must also replace the sprite left by
    // the pass before. The tag is changed between drags and takes effect when the next drag ends.
    for (const Case& c : cases) {
        cell->GetObject()->SetTag(c.tag);
        Drag(CentreOf(cell), Vec2{1500, 1000});
        EXPECT_TRUE(tack->IsEnabled()) << c.tag;
        EXPECT_EQ(tack->sprite, c.expected) << c.tag;
    }
    // The tag is still MagentaTack here. Only the location has changed, which shows that a colour
    // tag alone is not enough for a tack to appear.
    cell->cellLocation = CellLocation::Undefined;
    Drag(CentreOf(cell), Vec2{1500, 1000});
    EXPECT_FALSE(tack->IsEnabled());
    // An item in no cell shows no tack.
    DragAndDropItem::SetTackImageForItemAndCell(item, nullptr);
    EXPECT_FALSE(tack->IsEnabled());
}

// B is not the item being dragged, yet switching it off must end A's drag at once, without waiting
// for a frame or for the release.
TEST_F(DragAndDropItemTest, ItemBecomingInactiveDuringAnotherItemsDragEndsThatDrag) {
    DragAndDropCell* left = MakeCell("Left", screen, CellType::Swap, {300, 300});
    DragAndDropCell* right = MakeCell("Right", screen, CellType::Swap, {600, 300});
    DragAndDropCell* other = MakeCell("Other", screen, CellType::Swap, {900, 300});
    auto* probe = screen->AddComponent<EventProbe>();
    DragAndDropItem* a = MakeItem("A", left);
    DragAndDropItem* b = MakeItem("B", other);
    std::vector<std::string> ended;
    const int end = DragAndDropItem::OnItemDragEndEvent.Subscribe(
        [&](DragAndDropItem& i) { ended.push_back(i.GetObject()->GetName()); });

    Press(CentreOf(left));
    MoveTo(CentreOf(left), CentreOf(right));
    ASSERT_EQ(IconCount(), 1u);
    b->GetObject()->SetActive(false);
    EXPECT_FALSE(DragAndDropItem::dragDisabled);
    EXPECT_FALSE(DragAndDropItem::draggedItem);
    // The end event names the item that became inactive, not the one that was dragged. A
    // subscriber that needs the dragged item has to read draggedItem.
    EXPECT_EQ(ended, std::vector<std::string>{"B"});
    // The shared state is clear straight away, but the icon is only checked after a frame has
    // passed.
    Step();
    EXPECT_EQ(IconCount(), 0u);
    Release(CentreOf(right));

    EXPECT_EQ(a->GetCell(), left);
    // The finger was released over Right after the drag had ended, so no cell may take part in a
    // drop: no event is seen and A stays in Left.
    EXPECT_TRUE(probe->seen.empty());
    // A new drag can begin.
    Press(CentreOf(left));
    MoveTo(CentreOf(left), CentreOf(right));
    EXPECT_TRUE(DragAndDropItem::dragDisabled);
    Release(CentreOf(right));
    EXPECT_EQ(a->GetCell(), right);
    DragAndDropItem::OnItemDragEndEvent.Unsubscribe(end);
}

// The pinned item starts with everything that a drag hides: image, label and tack. All three must
// be back when the drag is ended by another item, not only after the finger is lifted.
TEST_F(DragAndDropItemTest, ADragEndedByAnotherItemShowsTheDraggedItemWholeWithItsTackAtOnce) {
    MakeController<CorkStandIn>("BNF_CorkController");
    DragAndDropCell* board = MakeCell("Board", screen, CellType::Swap, {300, 300}, CellLocation::PlayArea);
    board->GetObject()->SetTag("BlueTack");
    DragAndDropItem* pinned = MakeItem("Pinned", board, "word", true);
    pinned->removeSourceItemOnPick = true;
    DragAndDropItem* going = MakeItem("Going", MakeCell("Other", screen, CellType::Swap, {900, 300}));
    auto* image = pinned->GetObject()->GetComponent<ws::Image>();
    auto* label = pinned->GetObject()->GetComponentInChildren<ws::Text>();
    ws::Image* tack = &Must(Must(pinned->GetObject()->FindChild("Tack")).GetComponent<ws::Image>());

    Press(CentreOf(board));
    MoveTo(CentreOf(board), Vec2{1500, 1000});
    ASSERT_FALSE(image->IsEnabled());
    ASSERT_FALSE(tack->IsEnabled());
    // Another item goes (a word dropped into a jar, freed at the end of the
    // frame in which this drag began) while the finger is still down.
    ws::Destroy(going->GetObject());
    // Destroy takes effect at the end of the frame, so this step is what removes the item and with
    // it ends the drag.
    Step();
    EXPECT_FALSE(DragAndDropItem::draggedItem);
    EXPECT_TRUE(image->IsEnabled());
    EXPECT_TRUE(label->IsEnabled());
    EXPECT_TRUE(tack->IsEnabled());
    EXPECT_EQ(tack->sprite, ws::Sprite("Tacks/Blue"));
    Release(Vec2{1500, 1000});
    EXPECT_EQ(pinned->GetCell(), board);
    EXPECT_TRUE(image->IsEnabled());
}

// The static fields would survive the scene that their drag belonged to. If dragDisabled stayed
// true, the next screen would refuse every drag.
TEST_F(DragAndDropItemTest, LeavingTheScreenMidDragClearsTheSharedState) {
    engine.GetScreens().Register(1, [](ws::Scene&) {
        Object* root = MakeScreen();
        MakeItem("A", MakeCell("Left", root, CellType::Swap, {300, 300}));
        MakeCell("Right", root, CellType::Swap, {600, 300});
    });
    engine.GetScreens().Register(2, [](ws::Scene&) {
        Object* root = MakeScreen();
        MakeItem("C", MakeCell("Left", root, CellType::Swap, {300, 300}));
    });
    engine.LoadScreenNow(1);
    Press(Vec2{300, 300});
    MoveTo(Vec2{300, 300}, Vec2{600, 300});
    ASSERT_TRUE(DragAndDropItem::dragDisabled);

    // Unlike LoadScreenNow, this only asks for the change, which has happened once the next step
    // is done. The finger is still down then, so its last move and release reach the new screen
    // and must do nothing there.
    engine.LoadScreen(2);
    Step();
    EXPECT_FALSE(DragAndDropItem::dragDisabled);
    EXPECT_FALSE(DragAndDropItem::draggedItem);
    EXPECT_FALSE(DragAndDropItem::content);
    EXPECT_FALSE(DragAndDropItem::sourceCell);
    MoveTo(Vec2{600, 300}, Vec2{300, 300});
    Release(Vec2{300, 300});

    // The new screen drags as usual.
    Drag(Vec2{300, 300}, Vec2{300, 800});
    EXPECT_FALSE(DragAndDropItem::dragDisabled);
    EXPECT_EQ(IconCount(), 0u);
}

// With multi-touch switched back on, a second finger can try a second drag.
TEST_F(DragAndDropItemTest, SecondDragBeginIsRefusedButItsEndStillClearsTheFirstDrag) {
    DragAndDropCell* left = MakeCell("Left", screen, CellType::Swap, {300, 300});
    DragAndDropCell* right = MakeCell("Right", screen, CellType::Swap, {600, 300});
    DragAndDropCell* target = MakeCell("Target", screen, CellType::Swap, {900, 300});
    DragAndDropItem* a = MakeItem("A", left);
    DragAndDropItem* b = MakeItem("B", right);
    // Items are no pointer targets during a drag; a label below the item is
    // untouched by that, so B can still be grabbed by it.
    LabelOf(b).raycastTarget = true;
    auto* probe = screen->AddComponent<EventProbe>();
    // Has to come after the items are made, because the first item switches multi-touch off.
    events.SetMultiTouchEnabled(true);
    int starts = 0;
    const int start = DragAndDropItem::OnItemDragStartEvent.Subscribe([&](DragAndDropItem&) { ++starts; });
    constexpr int SecondFinger = 2;

    Press(CentreOf(left));
    MoveTo(CentreOf(left), Vec2{300, 600});
    events.InjectPress(SecondFinger, CentreOf(right));
    Step();
    events.InjectMove(SecondFinger, Vec2{600, 600});
    Step();
    // B's begin is refused while A is being dragged: no second start event is raised and
    // draggedItem still names A.
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(DragAndDropItem::draggedItem.Get(), a);
    // B never became the dragged item, but lifting its finger still runs the end of a drag, and
    // that clears the state and icon belonging to A.
    events.InjectRelease(SecondFinger, Vec2{600, 600});
    Step();
    EXPECT_FALSE(DragAndDropItem::draggedItem);
    EXPECT_EQ(IconCount(), 0u);
    // The first finger carries on to a free cell. Its drag is already over, so the drop there must
    // not move A or raise an event.
    MoveTo(Vec2{300, 600}, CentreOf(target));
    Release(CentreOf(target));

    EXPECT_EQ(a->GetCell(), left);
    EXPECT_EQ(b->GetCell(), right);
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_FALSE(DragAndDropItem::dragDisabled);
    DragAndDropItem::OnItemDragStartEvent.Unsubscribe(start);
}

TEST_F(DragAndDropItemTest, MakeRaycastSwitchesOnlyTheOwnImageAndTheOwnText) {
    DragAndDropItem* item = MakeItem("A", nullptr);
    auto* ownText = item->GetObject()->AddComponent<ws::Text>();
    ws::Text* childText = &Must(Must(item->GetObject()->FindChild("Label")).GetComponent<ws::Text>());
    // Switched on beforehand so that the check below can tell an untouched child from one that
    // MakeRaycast has switched off.
    childText->raycastTarget = true;
    item->MakeRaycast(false);
    EXPECT_FALSE(OwnImageOf(item).raycastTarget);
    EXPECT_FALSE(ownText->raycastTarget);
    EXPECT_TRUE(childText->raycastTarget);
    item->MakeRaycast(true);
    EXPECT_TRUE(ownText->raycastTarget);
}

} // namespace
} // namespace grabble_test
