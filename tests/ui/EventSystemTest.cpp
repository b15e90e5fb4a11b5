/*
 * Checks how injected presses, moves and releases become handler calls on objects under a layer.
 * Events are queued and delivered in the next frame; each goes to the object under the pointer or,
 * if that has no enabled handler for it, to the nearest one up its parents. Small components
 * append what they receive to one shared log, so a test can compare the exact order of calls.
 * Other tests change the scene in mid-gesture by disabling, hiding or destroying objects or
 * loading a screen, and check which events still arrive.
 */
#include "platform/ui/EventSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PointerHandlers.h"
#include "platform/ui/PressTrigger.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace ws {
namespace {

using EventLog = std::vector<std::string>;

// Handles every pointer event and logs it as "<object> <event>".
class Probe final : public Component,
                    public PointerDownHandler,
                    public PointerUpHandler,
                    public PointerClickHandler,
                    public BeginDragHandler,
                    public DragHandler,
                    public EndDragHandler,
                    public DropHandler {
public:
    // The log is borrowed, not owned, so it has to be there for as long as events can reach the
    // component.
    explicit Probe(EventLog& eventLog) : log(&eventLog) {}

    void OnPointerDown(const PointerEventData&) override { Note("down"); }
    void OnPointerUp(const PointerEventData&) override { Note("up"); }
    void OnPointerClick(const PointerEventData&) override { Note("click"); }
    void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
    void OnDrag(const PointerEventData&) override {
        Note("drag");
        // The hook runs after the entry is written, so a hook that disables or destroys this
        // object still leaves the move in the log. An empty function must not be called, hence the
        // test.
        if (onDrag)
            onDrag();
    }
    void OnEndDrag(const PointerEventData&) override { Note("end"); }
    void OnDrop(const PointerEventData& event) override {
        Note("drop");
        // Stored before the hook runs, so the hook may already change or hide the dragged object.
        droppedObject = event.pointerDrag;
        if (onDrop)
            onDrop();
    }

    std::function<void()> onDrag;
    std::function<void()> onDrop;
    Ref<Object> droppedObject;

private:
    void Note(const char* what) { log->push_back(GetObject()->GetName() + " " + what); }
    EventLog* log;
};

// Only takes drops: a cell.
class DropOnly final : public Component, public DropHandler {
public:
    explicit DropOnly(EventLog& eventLog) : log(&eventLog) {}
    void OnDrop(const PointerEventData&) override { log->push_back(GetObject()->GetName() + " drop"); }

private:
    EventLog* log;
};

// Only clicks.
class ClickOnly final : public Component, public PointerClickHandler {
public:
    explicit ClickOnly(EventLog& eventLog) : log(&eventLog) {}
    void OnPointerClick(const PointerEventData&) override {
        log->push_back(GetObject()->GetName() + " click");
    }

private:
    EventLog* log;
};

class EventSystemTest : public testing::Test {
protected:
    EventSystemTest() {
        engine.SetScreenSize(2048, 1536);
        layer = Object::Create("Canvas");
        layer->AddComponent<Layer>();
    }

    // A pointer target `offset` design units from the middle of its parent.
    Object* MakeTarget(const std::string& name, Object* parent, Vec2 offset = {}, Vec2 size = {200, 200}) {
        // A null parent stands for the layer itself, which makes the offset count from the middle
        // of the screen.
        Object* o = Object::Create(name, parent ? parent : layer);
        o->Transform().anchoredPosition = offset;
        o->Transform().sizeDelta = size;
        o->AddComponent<Image>();
        return o;
    }
    void Frame() { engine.Frame(1.0 / 60); }
    // The frame between press and release delivers the two separately, so a test can tell the
    // effects of one from the other.
    void Tap(Vec2 p, int id = 0) {
        events.InjectPress(id, p);
        Frame();
        events.InjectRelease(id, p);
        Frame();
    }
    // Press at `from`, move to `to` in `steps` frames, release there.
    void Drag(Vec2 from, Vec2 to, int steps = 4, int id = 0) {
        events.InjectPress(id, from);
        Frame();
        for (int i = 1; i <= steps; ++i) {
            // Without the casts the integer division would give 0 for every step but the last.
            // With 4 steps t is 0.25, 0.5, 0.75 and 1, so the last move already lies on the
            // release point.
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            events.InjectMove(id, from + (to - from) * t);
            Frame();
        }
        events.InjectRelease(id, to);
        Frame();
    }

    Engine engine;
    EventSystem events{engine};
    Object* layer = nullptr;
    EventLog log;
    const Vec2 centre{1024, 768};
};

TEST_F(EventSystemTest, EventsWaitForTheFramesInputPhase) {
    Object* button = MakeTarget("Button", nullptr);
    button->AddComponent<Probe>(log);
    events.InjectPress(0, centre);
    // Injecting only queues the press; the handler is called from within the engine's frame.
    EXPECT_TRUE(log.empty());
    Frame();
    EXPECT_EQ(log, (EventLog{"Button down"}));
}

TEST_F(EventSystemTest, ClickGoesToTheFirstHandlerUpTheChainAndNoFurther) {
    Object* outer = MakeTarget("Outer", nullptr, {}, {600, 600});
    outer->AddComponent<ClickOnly>(log);
    Object* button = MakeTarget("Button", outer);
    button->AddComponent<ClickOnly>(log);
    // The label lies on top but has no click handler, so the click climbs to the button. Outer
    // could take it too, yet the search ends at the first handler found.
    Object* label = MakeTarget("Label", button, {}, {100, 100});

    Tap(label->Transform().GetPosition().XY());
    EXPECT_EQ(log, (EventLog{"Button click"}));
}

TEST_F(EventSystemTest, ReleaseAwayFromThePressedObjectIsNoClick) {
    Object* a = MakeTarget("A", nullptr, {-300, 0});
    a->AddComponent<ClickOnly>(log);
    Object* b = MakeTarget("B", nullptr, {300, 0});
    b->AddComponent<ClickOnly>(log);

    events.InjectPress(0, a->Transform().GetPosition().XY());
    Frame();
    // Both objects handle clicks, but a click needs press and release to lead to the same one, so
    // neither gets it.
    events.InjectRelease(0, b->Transform().GetPosition().XY());
    Frame();
    EXPECT_TRUE(log.empty());
}

// One screen height, one distance moved in pixels, and whether that distance must start a drag.
struct ThresholdCase {
    int screenHeight;
    float distance;
    bool begins;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the failing case in its
// output, so it has to stay in the namespace of ThresholdCase.
void PrintTo(const ThresholdCase& c, std::ostream* out) {
    *out << c.distance << " px on a screen " << c.screenHeight << " high";
}

// Uses no fixture of its own, because the screen size differs from case to case; each run builds
// its own engine and event system.
class DragThreshold : public testing::TestWithParam<ThresholdCase> {};

TEST_P(DragThreshold, DragBeginsOnlyPastTenPixelsScaledToTheScreen) {
    const ThresholdCase& c = GetParam();
    Engine engine;
    // Multiplying before dividing keeps the 4:3 width exact in integers: 1536 gives 2048 and 768
    // gives 1024.
    engine.SetScreenSize(c.screenHeight * 4 / 3, c.screenHeight);
    EventSystem events(engine);
    Object* layer = Object::Create("Canvas");
    layer->AddComponent<Layer>();
    Object* item = Object::Create("Item", layer);
    item->Transform().sizeDelta = {400, 400};
    item->AddComponent<Image>();
    EventLog log;
    item->AddComponent<Probe>(log);

    const Vec2 start = item->Transform().GetPosition().XY();
    events.InjectPress(0, start);
    // Press and move are delivered in the same frame, so a drag can begin in the very frame of its
    // press.
    events.InjectMove(0, start + Vec2{c.distance, 0});
    engine.Frame(1.0 / 60);
    const bool began = std::find(log.begin(), log.end(), "Item begin") != log.end();
    EXPECT_EQ(began, c.begins);
    EXPECT_EQ(events.IsDragging(), c.begins);
}

// The threshold is 10 px at a height of 1536 and shrinks with the screen: at 768 it is 10 * 768 /
// 1536 = 5 px. Moving exactly that far already begins the drag; half a pixel less does not.
INSTANTIATE_TEST_SUITE_P(Screens, DragThreshold,
                         testing::Values(ThresholdCase{1536, 9.5f, false}, ThresholdCase{1536, 10, true},
                                         ThresholdCase{768, 4.5f, false}, ThresholdCase{768, 5, true}));

TEST_F(EventSystemTest, ReleaseDeliversUpThenDropThenDragEnd) {
    Object* item = MakeTarget("Item", nullptr, {-400, 0});
    item->AddComponent<Probe>(log);
    Object* cell = MakeTarget("Cell", nullptr, {400, 0});
    cell->AddComponent<Probe>(log);

    // The first of the two moves covers 400 px, far past the threshold, so it yields both the
    // begin and a drag; the second yields one more drag. The release over the cell is no click on
    // the item.
    Drag(item->Transform().GetPosition().XY(), cell->Transform().GetPosition().XY(), 2);
    EXPECT_EQ(log, (EventLog{"Item down", "Item begin", "Item drag", "Item drag", "Item up", "Cell drop",
                             "Item end"}));
    // The drop event carries the dragged object, which is how a receiver learns what landed on it.
    EXPECT_EQ(cell->GetComponent<Probe>()->droppedObject.Get(), item);
    EXPECT_FALSE(events.IsDragging());
}

TEST_F(EventSystemTest, DropGoesToTheFirstDropHandlerUpTheChainFromTheTargetUnderThePointer) {
    Object* item = MakeTarget("Item", nullptr, {-400, 0});
    item->AddComponent<Probe>(log);
    Object* board = MakeTarget("Board", nullptr, {400, 0}, {600, 600});
    board->AddComponent<DropOnly>(log);
    Object* cell = MakeTarget("Cell", board);
    cell->AddComponent<DropOnly>(log);
    // The tile handles nothing, so the drop climbs from it to the cell. The board further up
    // handles drops too but must not get a second one.
    Object* tile = MakeTarget("Tile", cell, {}, {100, 100});

    Drag(item->Transform().GetPosition().XY(), tile->Transform().GetPosition().XY());
    EXPECT_EQ(std::count(log.begin(), log.end(), "Cell drop"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Board drop"), 0);
    EXPECT_EQ(log.back(), "Item end");
}

TEST_F(EventSystemTest, ReleaseOverNothingEndsTheDragWithoutADrop) {
    Object* item = MakeTarget("Item", nullptr);
    item->AddComponent<Probe>(log);
    // The item stays in the middle, so at (10, 10) there is no target: the end is still delivered,
    // without a drop or a click.
    Drag(centre, {10, 10});
    EXPECT_EQ(log.back(), "Item end");
    EXPECT_EQ(std::count(log.begin(), log.end(), "Item drop"), 0);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Item click"), 0);
}

TEST_F(EventSystemTest, DisabledHandlerGetsNothingAndTheChainGoesOnPastIt) {
    Object* parent = MakeTarget("Parent", nullptr, {}, {600, 600});
    parent->AddComponent<Probe>(log);
    Object* item = MakeTarget("Item", parent);
    Probe* itemProbe = item->AddComponent<Probe>(log);
    // The item remains under the pointer; only its handler is skipped, so press and drag both go
    // to the parent.
    itemProbe->SetEnabled(false);

    Drag(centre, centre + Vec2{100, 0});
    // rfind with position 0 can match only at the start of the line, so this tests for the prefix
    // "Item".
    for (const std::string& line : log)
        EXPECT_EQ(line.rfind("Item", 0), std::string::npos) << line;
    EXPECT_EQ(log.front(), "Parent down");
    EXPECT_NE(std::find(log.begin(), log.end(), "Parent begin"), log.end());
}

TEST_F(EventSystemTest, DragHandlingSwitchedOffMidDragGetsNoMoreMovesAndNoEnd) {
    Object* item = MakeTarget("Item", nullptr);
    Probe* probe = item->AddComponent<Probe>(log);
    // The hook switches the component off within its first drag call. The two later moves and the
    // end at the release must then find no enabled handler.
    probe->onDrag = [&] {
        probe->SetEnabled(false);
    };
    Drag(centre, centre + Vec2{200, 0}, 3);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Item drag"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Item end"), 0);
}

TEST_F(EventSystemTest, HiddenObjectGetsNoEvents) {
    Object* button = MakeTarget("Button", nullptr);
    button->AddComponent<Probe>(log);
    button->SetActive(false);
    Tap(centre);
    EXPECT_TRUE(log.empty());
}

TEST_F(EventSystemTest, WithMultiTouchOffASecondFingerIsIgnored) {
    events.SetMultiTouchEnabled(false);
    Object* a = MakeTarget("A", nullptr, {-400, 0});
    a->AddComponent<Probe>(log);
    Object* b = MakeTarget("B", nullptr, {400, 0});
    b->AddComponent<Probe>(log);
    const Vec2 pa = a->Transform().GetPosition().XY();
    const Vec2 pb = b->Transform().GetPosition().XY();

    events.InjectPress(0, pa);
    // Finger 0 is still down, so this press is dropped and finger 1 stays unknown: its later move
    // and release do nothing, even the release that comes after finger 0 is up.
    events.InjectPress(1, pb);
    Frame();
    events.InjectMove(1, pb + Vec2{100, 0});
    events.InjectRelease(0, pa);
    Frame();
    events.InjectRelease(1, pb);
    Frame();
    EXPECT_EQ(log, (EventLog{"A down", "A up", "A click"}));
    // Ignored events do not move the reported position either: it stays where finger 0 was
    // released.
    EXPECT_EQ(events.PointerPosition(), pa);

    // Once the first finger is up, another one is followed.
    log.clear();
    Tap(pb, 1);
    EXPECT_EQ(log, (EventLog{"B down", "B up", "B click"}));
}

// Relies on multi-touch being on from the start, as nothing here switches it on.
TEST_F(EventSystemTest, WithMultiTouchOnEachFingerIsFollowed) {
    Object* a = MakeTarget("A", nullptr, {-400, 0});
    a->AddComponent<Probe>(log);
    Object* b = MakeTarget("B", nullptr, {400, 0});
    b->AddComponent<Probe>(log);
    events.InjectPress(0, a->Transform().GetPosition().XY());
    events.InjectPress(1, b->Transform().GetPosition().XY());
    Frame();
    EXPECT_EQ(log, (EventLog{"A down", "B down"}));
}

TEST_F(EventSystemTest, PointerPositionFollowsTheLastDeliveredEvent) {
    Object* item = MakeTarget("Item", nullptr);
    Vec2 seenDuringDrag{};
    Probe* probe = item->AddComponent<Probe>(log);
    // Reads the position from inside the handler: it must already be that of the move being
    // delivered, not that of the press queued in the same frame.
    probe->onDrag = [&] {
        seenDuringDrag = events.PointerPosition();
    };
    events.InjectPress(0, centre);
    events.InjectMove(0, centre + Vec2{50, 20});
    Frame();
    EXPECT_EQ(seenDuringDrag, (centre + Vec2{50, 20}));
    // A position away from the item counts as well; no handler needs to be hit.
    events.InjectMove(0, {3, 4});
    Frame();
    EXPECT_EQ(events.PointerPosition(), (Vec2{3, 4}));
}

TEST_F(EventSystemTest, DestroyingTheDraggedObjectMidDragIsSafe) {
    Object* item = MakeTarget("Item", nullptr, {-400, 0});
    Probe* probe = item->AddComponent<Probe>(log);
    probe->onDrag = [&] {
        Destroy(item);
    };
    Object* cell = MakeTarget("Cell", nullptr, {400, 0});
    cell->AddComponent<DropOnly>(log);

    // The item can get no "up" at the release either, since the pressed object no longer exists by
    // then.
    Drag(item->Transform().GetPosition().XY(), cell->Transform().GetPosition().XY(), 3);
    // Gone after the frame of its first move: no more moves and no end, but the drop is still delivered.
    EXPECT_EQ(log, (EventLog{"Item down", "Item begin", "Item drag", "Cell drop"}));
    EXPECT_FALSE(events.IsDragging());
}

TEST_F(EventSystemTest, DraggedObjectHiddenByTheDropGetsNoDragEnd) {
    Object* item = MakeTarget("Item", nullptr, {-400, 0});
    item->AddComponent<Probe>(log);
    Object* cell = MakeTarget("Cell", nullptr, {400, 0});
    Probe* cellProbe = cell->AddComponent<Probe>(log);
    // The item is hidden between the drop and the end of the same release, so the end has to check
    // again whether its receiver is active. The cell also destroys itself from within its own
    // handler.
    cellProbe->onDrop = [&] {
        item->SetActive(false);
        Destroy(cell);
    };

    Drag(item->Transform().GetPosition().XY(), cell->Transform().GetPosition().XY());
    EXPECT_EQ(log.back(), "Cell drop");
    EXPECT_EQ(engine.GetScene().Find("Cell"), nullptr);
}

TEST_F(EventSystemTest, ScreenChangeMidDragDeliversNothingToTheOldScreen) {
    Object* item = MakeTarget("Item", nullptr);
    item->AddComponent<Probe>(log);
    engine.GetScreens().Register(1, [](Scene&) {
        Object* root = Object::Create("Canvas");
        root->AddComponent<Layer>();
    });
    events.InjectPress(0, centre);
    events.InjectMove(0, centre + Vec2{100, 0});
    Frame();
    // Replaces the scene between two frames while finger 0 is held and dragging, so its remaining
    // move and release belong to objects that are gone.
    engine.LoadScreenNow(1);
    // Anything logged up to the end of the screen change is left out of the check; only what comes
    // after it must be empty.
    log.clear();
    events.InjectMove(0, centre + Vec2{200, 0});
    events.InjectRelease(0, centre + Vec2{200, 0});
    Frame();
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(events.IsPointerDown(0));
}

// A rotation mid-gesture: the drag ends as a release over nothing would, a
// held press clicks nothing, and the rest of those fingers' moves and
// releases are ignored.
TEST_F(EventSystemTest, ALayoutChangeEndsEveryGestureAsAReleaseOverNothing) {
    Object* item = MakeTarget("Item", nullptr, {-400, 0});
    item->AddComponent<Probe>(log);
    Object* cell = MakeTarget("Cell", nullptr, {400, 0});
    cell->AddComponent<Probe>(log);
    const Vec2 from = item->Transform().GetPosition().XY();
    const Vec2 over = cell->Transform().GetPosition().XY();
    events.InjectPress(0, from);
    Frame();
    events.InjectMove(0, over);
    Frame();
    // Finger 1 presses the cell while finger 0 holds the item over it, so one drag and one plain
    // press are open when the layout changes.
    events.InjectPress(1, over);
    Frame();
    log.clear();

    events.EndGesturesForLayoutChange();
    // These calls come straight from the line above, with no frame run. Although finger 0 is over
    // the cell there is no drop, and the cell gets its "up" without a click.
    EXPECT_EQ(log, (EventLog{"Item up", "Item end", "Cell up"}));
    EXPECT_FALSE(events.IsDragging());
    EXPECT_FALSE(events.IsPointerDown(0));
    EXPECT_FALSE(events.IsPointerDown(1));

    log.clear();
    // The fingers are still on the glass as far as the platform knows, so their late events arrive
    // but must find no gesture to continue.
    events.InjectMove(0, over + Vec2{20, 0});
    events.InjectRelease(0, over);
    events.InjectRelease(1, over);
    Frame();
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(EventSystemTest, DraggingAnObjectWithoutDragHandlersStillClicks) {
    Object* button = MakeTarget("Button", nullptr);
    button->AddComponent<ClickOnly>(log);
    // 60 px is past the drag threshold but still within the button, which reaches 100 units to
    // each side. With no drag handler to start, the press stays a press and the release clicks.
    Drag(centre, centre + Vec2{60, 0});
    EXPECT_EQ(log, (EventLog{"Button click"}));
}

TEST_F(EventSystemTest, ADragIsNoClickAndEndsThePressOfAnotherObject) {
    Object* parent = MakeTarget("Parent", nullptr, {}, {600, 600});
    parent->AddComponent<Probe>(log);
    Object* child = MakeTarget("Child", parent);
    child->AddComponent<ClickOnly>(log);
    // Takes press and release only. The ClickOnly on the same child is there to show that no click
    // follows, although the release is over the child.
    struct Presser final : Component, PointerDownHandler, PointerUpHandler {
        explicit Presser(EventLog& l) : log(&l) {}
        void OnPointerDown(const PointerEventData&) override { log->push_back("Child down"); }
        void OnPointerUp(const PointerEventData&) override { log->push_back("Child up"); }
        EventLog* log;
    };
    child->AddComponent<Presser>(log);

    Drag(centre, centre + Vec2{40, 0}, 1);
    // The child has the nearest down handler and the parent the nearest drag handler. When the
    // drag begins on the parent, the child's press is closed with an "up" before the first drag
    // call; the drop then climbs from the child to the parent.
    EXPECT_EQ(log, (EventLog{"Child down", "Parent begin", "Child up", "Parent drag", "Parent drop",
                             "Parent end"}));
}

// Only notices the pointer coming and going.
class HoverOnly final : public Component, public PointerEnterHandler, public PointerExitHandler {
public:
    // Empty on purpose: MoveWouldReachHandlers depends on the handler being there, not on what it
    // does.
    void OnPointerEnter(const PointerEventData&) override {}
    void OnPointerExit(const PointerEventData&) override {}
};

TEST_F(EventSystemTest, AMoveReachesHandlersOnlyWhenDownOrCrossingAHoverHandler) {
    const int mouse = EventSystem::MousePointerId;
    Object* hover = MakeTarget("Hover", nullptr, {-400, 0});
    hover->AddComponent<HoverOnly>();
    MakeTarget("Clicks", nullptr, {400, 0})->AddComponent<ClickOnly>(log);
    const Vec2 onHover = centre + Vec2{-400, 0};
    const Vec2 onClicks = centre + Vec2{400, 0};
    const Vec2 nowhere{20, 20};

    // The question itself moves nothing. The mouse has to be moved with InjectMove and a frame
    // before the answers for the next positions change.
    EXPECT_FALSE(events.MoveWouldReachHandlers(mouse, nowhere));
    // A click handler gains nothing from a pointer passing over it, so this move needs no handler
    // call.
    EXPECT_FALSE(events.MoveWouldReachHandlers(mouse, onClicks));
    EXPECT_TRUE(events.MoveWouldReachHandlers(mouse, onHover));
    events.InjectMove(mouse, onHover);
    Frame();
    // Inside it nothing new is entered; leaving it is an exit.
    EXPECT_FALSE(events.MoveWouldReachHandlers(mouse, onHover + Vec2{5, 5}));
    // The mouse is now inside the hover object, so going elsewhere would call its exit handler.
    EXPECT_TRUE(events.MoveWouldReachHandlers(mouse, nowhere));
    // A finger hovers nothing; a finger down reaches its drag.
    EXPECT_FALSE(events.MoveWouldReachHandlers(3, onHover));
    events.InjectPress(3, onClicks);
    Frame();
    // The held finger counts even though the object it pressed has no drag handler.
    EXPECT_TRUE(events.MoveWouldReachHandlers(3, nowhere));
    // A hover handler switched off is no reason for a frame.
    events.InjectMove(mouse, nowhere);
    Frame();
    // The mouse has left by now, so the only thing that could be reached is the enter handler, and
    // that is disabled.
    hover->GetComponent<HoverOnly>()->SetEnabled(false);
    EXPECT_FALSE(events.MoveWouldReachHandlers(mouse, onHover));
}

// A word tile: draggable, and it reacts to being touched.
TEST_F(EventSystemTest, PressTriggerFiresOnceAtTheDownAndTheDragGoesOn) {
    Object* tile = MakeTarget("Tile", nullptr);
    tile->AddComponent<Probe>(log);
    auto* trigger = tile->AddComponent<PressTrigger>();
    // The listener is handed the pressed object, so one listener can serve many tiles.
    trigger->AddOnPressListener([this](Object& pressed) { log.push_back(pressed.GetName() + " pressed"); });

    events.InjectPress(0, centre);
    Frame();
    // Both components of the tile handle the down and both are called, the Probe first, which was
    // also added first.
    EXPECT_EQ(log, (EventLog{"Tile down", "Tile pressed"}));
    events.InjectRelease(0, centre);
    Frame();
    EXPECT_EQ(log, (EventLog{"Tile down", "Tile pressed", "Tile up", "Tile click"}));

    log.clear();
    Drag(centre, centre + Vec2{60, 0}, 2);
    // The tile does not follow the pointer and is still under it after 60 px, so it receives its
    // own drop.
    EXPECT_EQ(log, (EventLog{"Tile down", "Tile pressed", "Tile begin", "Tile drag", "Tile drag", "Tile up",
                             "Tile drop", "Tile end"}));

    log.clear();
    // Only the trigger goes quiet; the Probe on the same object still gets the whole tap.
    trigger->SetEnabled(false);
    Tap(centre);
    EXPECT_EQ(log, (EventLog{"Tile down", "Tile up", "Tile click"}));
}

// A copied tile's trigger hands its listeners the copy.
TEST_F(EventSystemTest, CopiedPressTriggerPassesTheCopy) {
    Object* tile = MakeTarget("Tile", nullptr, {-400, 0});
    tile->AddComponent<PressTrigger>()->AddOnPressListener(
        [this](Object& pressed) { log.push_back(pressed.GetName() + " pressed"); });
    Object* copy = Instantiate(*tile, layer);
    // The new name tells the two apart in the log, and the new position keeps the tap off the
    // original.
    copy->SetName("Copy");
    copy->Transform().anchoredPosition = {400, 0};

    Tap(copy->Transform().GetPosition().XY());
    // The copied listener is the same function as the original's, so only the object passed to it
    // can show that the copy's trigger fired for the copy.
    EXPECT_EQ(log, (EventLog{"Copy pressed"}));
}

} // namespace
} // namespace ws
