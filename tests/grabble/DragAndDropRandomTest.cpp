/*
 * Plays 5000 random steps (gestures, direct changes to cells and items, screen reloads) against a
 * grid of cells and checks after each that the rules of dragging still hold. BuildScreen fills the
 * grid on each load of the screen, the test body picks the steps, and CheckInvariants looks at the
 * scene once the frame is done. The body, the refusing receiver and the jars all draw from one
 * generator, so the order of draws is part of the run: one more or one fewer changes everything
 * that follows.
 */
#include "GrabbleFixture.h"

#include "Grabble/Scripts/DummyControlUnit.h"

#include <random>
#include <sstream>

namespace grabble_test {
namespace {

using ws::Object;
using ws::Vec2;

// A fixed seed lets a failure be replayed by running the test again. The standard does not fix how
// the distributions use the generator, so another standard library may play a different run.
constexpr unsigned Seed = 20261222;
constexpr int Sequences = 5000;
constexpr int Columns = 6;
constexpr int Rows = 4;
constexpr float Spacing = 160;
// Cell centres run from x = 200 to 200 + 5 x 160 = 1000 and from y = 200 to 200 + 3 x 160 = 680.
const Vec2 GridOrigin{200, 200};

const char* const Tags[] = {"GreenTack", "BlueTack", "OrangeTack", "RedTack", "MagentaTack", "PlainCell"};

// A receiver that refuses some requests and now and then destroys the item
// or switches a cell off in the middle of a request.
class ChaosReceiver final : public ws::Component, public GrabbleEventReceiver {
public:
    void OnGrabbleEvent(Descriptor& desc) override {
        if (desc.triggerType != TriggerType::DropRequest)
            return;
        // Drawn for drop requests only. Of 100 rolls, 0 to 19 refuse, 20 to 22 destroy the item,
        // 23 and 24 switch the target cell off, and the other 75 leave the request alone.
        const int roll = std::uniform_int_distribution<int>(0, 99)(*random);
        if (roll < 20)
            desc.permission = false;
        else if (roll < 23) {
            if (DragAndDropItem* item = desc.item.Get())
                ws::Destroy(item->GetObject());
        } else if (roll < 25) {
            if (DragAndDropCell* cell = desc.destinationCell.Get())
                cell->GetObject()->SetActive(false);
        }
    }
    // Must be set before the first drop request arrives; BuildScreen does so right after adding
    // the component.
    std::mt19937* random = nullptr;
};

class RandomJars final : public ws::Component, public JarsDropTarget {
public:
    // Accepts or refuses with equal chance, so that both outcomes of a drop on a jar are played.
    bool PlaceItemInJar(DragAndDropItem&, DragAndDropCell&, ws::Vec3) override {
        return std::uniform_int_distribution<int>(0, 1)(*random) == 1;
    }
    std::mt19937* random = nullptr;
};

class DragAndDropRandomTest : public GrabbleTest {
protected:
    // Runs again on each reload. The cell list and the cork homes start afresh, while nextWord and
    // eventCounts go on, so words stay unique and events add up over the whole run. The
    // controllers are made before the cells because Spawn reads the cork homes.
    void BuildScreen() {
        Object* root = MakeScreen();
        root->AddComponent<DummyControlUnit>();
        root->AddComponent<EventProbe>()->onEvent = [this](Descriptor& desc) {
            ++eventCounts[static_cast<int>(desc.triggerType)];
        };
        root->AddComponent<ChaosReceiver>()->random = &random;
        auto* words = MakeController<WordBuildingStandIn>("LXC_City12Controller");
        MakeController<RandomJars>("BNF_JarsController")->random = &random;
        cork = MakeController<CorkStandIn>("BNF_CorkController");
        cells.clear();
        std::uniform_int_distribution<int> pick(0, 99);
        for (int row = 0; row < Rows; ++row) {
            for (int column = 0; column < Columns; ++column) {
                const int index = row * Columns + column;
                const Vec2 centre = GridOrigin + Vec2{Spacing * static_cast<float>(column),
                                                      Spacing * static_cast<float>(row)};
                // Type, location and tag are derived from the index so that the grid mixes them.
                // Cell 10, for example, gets type 10 % 3 = 1, location (10 / 3) % 4 = 3 and tag 10
                // % 6 = 4, which is MagentaTack.
                auto* cell = MakeCell("Cell" + std::to_string(index), root, static_cast<CellType>(index % 3),
                                      centre, static_cast<CellLocation>((index / 3) % 4));
                cell->GetObject()->SetTag(Tags[index % 6]);
                cell->unlimitedSource = pick(random) < 20;
                cell->removeDroppedItems = pick(random) < 10;
                cells.emplace_back(cell);
                if (pick(random) < 60)
                    Spawn(cell);
            }
        }
        // The build area's drop cell and its controller.
        DragAndDropCell& buildArea = Must(cells[1].Get());
        // Done after the loop, so it overrides the location and the random removeDroppedItems that
        // cell 1 was given there.
        words->droppableCell = &buildArea;
        buildArea.removeDroppedItems = true;
        buildArea.cellLocation = CellLocation::DroppableArea;
    }

    // Makes a new word and offers it to the cell, which may already hold one. A home cell that has
    // had its word gets no other until the screen is reloaded.
    void Spawn(DragAndDropCell* cell) {
        // As on the cork board, a home cell is the home of one word only, so
        // a word sent home finds its cell free.
        const bool home = cell->cellLocation == CellLocation::Source;
        if (home)
            for (const auto& [homeWord, homeCell] : cork->homes)
                if (homeCell == cell)
                    return;
        const std::string word = "w" + std::to_string(nextWord++);
        DragAndDropItem* item = MakeItem(word, nullptr, word, true);
        // nextWord has already been advanced, so w1, w3 and so on are lifted when picked, while w0
        // and w2 stay visible.
        item->removeSourceItemOnPick = nextWord % 2 == 0;
        if (home)
            cork->homes.emplace_back(word, cell);
        // Comes after the home is recorded, so that the cork controller already knows the word
        // when the cell takes it in.
        cell->AddItem(item);
        // AddItem refused by a cork rule: the new item lies in no cell.
        if (!item->GetCell())
            ws::Destroy(item->GetObject());
    }

    Vec2 RandomPoint() {
        std::uniform_real_distribution<float> x(GridOrigin.x - 100, GridOrigin.x + Spacing * Columns);
        std::uniform_real_distribution<float> y(GridOrigin.y - 100, GridOrigin.y + Spacing * Rows);
        // Mostly cell centres, where drops land; sometimes anywhere.
        if (std::uniform_int_distribution<int>(0, 3)(random) == 0)
            return {x(random), y(random)};
        // The index is split into column and row: 15 gives column 3 and row 2, so the point is
        // (680, 520).
        const int index = std::uniform_int_distribution<int>(0, Columns * Rows - 1)(random);
        return GridOrigin + Vec2{Spacing * static_cast<float>(index % Columns),
                                 Spacing * static_cast<float>(index / Columns)};
    }

    // Mostly on an item, so that most gestures are drags.
    Vec2 RandomPressPoint() {
        // Cells that are gone, empty or inactive are left out. The test for an empty list comes
        // first below, because held.size() - 1 would wrap around at zero.
        std::vector<DragAndDropCell*> held;
        for (const auto& ref : cells)
            if (DragAndDropCell* cell = ref.Get(); cell && cell->GetItem() && cell->GetObject()->IsActive())
                held.push_back(cell);
        if (held.empty() || std::uniform_int_distribution<int>(0, 4)(random) == 0)
            return RandomPoint();
        return CentreOf(held[std::uniform_int_distribution<std::size_t>(0, held.size() - 1)(random)]);
    }

    // May return null, since a listed cell can be gone by now. The list itself must not be empty.
    DragAndDropCell* RandomCell() {
        const auto index = std::uniform_int_distribution<std::size_t>(0, cells.size() - 1)(random);
        return cells[index].Get();
    }

    // Changes the scene by direct calls, also in the middle of a drag, with an equal chance for
    // each of six actions. In the last one both cells can be the same.
    void RandomProgramStep() {
        DragAndDropCell* cell = RandomCell();
        if (!cell)
            return;
        switch (std::uniform_int_distribution<int>(0, 5)(random)) {
        case 0:
            Spawn(cell);
            break;
        case 1:
            cell->RemoveItem();
            break;
        case 2:
            cell->GetObject()->SetActive(!cell->GetObject()->IsSelfActive());
            break;
        case 3:
            // Nothing here switches such an item on again, so it stays hidden in its cell, which
            // can then receive another.
            if (DragAndDropItem* item = cell->GetItem())
                item->GetObject()->SetActive(false);
            break;
        case 4:
            if (DragAndDropItem* item = cell->GetItem())
                item->SetEnabled(!item->IsEnabled());
            break;
        case 5:
            if (DragAndDropCell* other = RandomCell())
                DragAndDropCell::SwapItems(cell, other);
            break;
        }
    }

    // Meant to be called after a step, when objects destroyed in that frame are gone. A failed
    // ASSERT leaves only this function, so the caller has to ask HasFatalFailure itself.
    void CheckInvariants(int sequence) {
        const std::string where = "seed " + std::to_string(Seed) + ", sequence " + std::to_string(sequence);
        ASSERT_LE(IconCount(), 1u) << where;
        std::size_t contents = 0;
        for (std::size_t i = 0; i < engine.GetScene().GetRootCount(); ++i) {
            const Object* root = engine.GetScene().GetRoot(i);
            if (root->GetName() == "DragAndDropCanvas")
                for (std::size_t k = 0; k < root->GetChildCount(); ++k)
                    contents += root->GetChild(k)->GetName() == "Content" ? 1 : 0;
        }
        ASSERT_LE(contents, 1u) << where;
        // Both directions matter: a flag without an item would block all later drags, and an item
        // without the flag would let a second drag begin.
        ASSERT_EQ(DragAndDropItem::dragDisabled, static_cast<bool>(DragAndDropItem::draggedItem)) << where;
        if (!DragAndDropItem::draggedItem) {
            ASSERT_EQ(contents, 0u) << where;
        }
        for (const auto& ref : cells) {
            const DragAndDropCell* cell = ref.Get();
            if (!cell)
                continue;
            // Hidden items are not a cell's item.
            std::vector<DragAndDropItem*> items;
            cell->GetObject()->GetComponentsInChildren<DragAndDropItem>(items);
            ASSERT_LE(items.size(), 1u) << where << ", " << cell->GetObject()->GetName();
        }
    }

    std::mt19937 random{Seed};
    std::vector<ws::Ref<DragAndDropCell>> cells;
    CorkStandIn* cork = nullptr;
    int nextWord = 0;
    int eventCounts[4] = {};
};

TEST_F(DragAndDropRandomTest, ThousandsOfRandomGesturesKeepOneItemPerCellAndOneIconAtMost) {
    engine.GetScreens().Register(1, [this](ws::Scene&) { BuildScreen(); });
    engine.LoadScreenNow(1);
    int drags = 0;
    const int counter = DragAndDropItem::OnItemDragStartEvent.Subscribe([&](DragAndDropItem&) { ++drags; });
    std::uniform_int_distribution<int> roll(0, 99);
    for (int sequence = 0; sequence < Sequences; ++sequence) {
        // Out of 100, 3 reload the screen, 12 change the scene directly, 10 play a gesture within
        // one frame and 75 play one with a frame after each press and move.
        const int kind = roll(random);
        if (kind < 3) {
            engine.LoadScreen(1);
        } else if (kind < 15) {
            RandomProgramStep();
        } else {
            // Press, moves and release then all share the single step after the gesture, so a drag
            // may have to begin and end in the same frame.
            const bool oneFrame = kind < 25;
            const Vec2 start = RandomPressPoint();
            events.InjectPress(Finger, start);
            if (!oneFrame)
                Step();
            const int moves = std::uniform_int_distribution<int>(0, 5)(random);
            for (int m = 0; m < moves; ++m) {
                events.InjectMove(Finger, RandomPoint());
                if (!oneFrame)
                    Step();
                if (roll(random) < 5)
                    RandomProgramStep();
                if (roll(random) < 1)
                    engine.LoadScreen(1);
            }
            // Now and then the finger stays down into the next sequence.
            if (roll(random) < 95)
                events.InjectRelease(Finger, RandomPoint());
        }
        Step();
        CheckInvariants(sequence);
        if (HasFatalFailure())
            return;
        // Refills an active, empty cell now and then, because destroyed and hidden words would
        // otherwise leave fewer and fewer items to drag.
        if (engine.GetScene().Find("Cell0") && roll(random) < 10)
            if (DragAndDropCell* cell = RandomCell();
                cell && !cell->GetItem() && cell->GetObject()->IsActive())
                Spawn(cell);
    }
    // The last sequence may have left the finger down. After this release and a few frames no drag
    // may be left.
    events.InjectRelease(Finger, RandomPoint());
    Step(3);
    CheckInvariants(Sequences);
    EXPECT_FALSE(DragAndDropItem::dragDisabled);
    // Words spawned outside a home cell have none to go back to.
    for (const std::string& line : errorLines)
        EXPECT_NE(line.find("knows no home cell"), std::string::npos) << line;
    // The run must have exercised every kind of event.
    for (int count : eventCounts)
        EXPECT_GT(count, 50);
    DragAndDropItem::OnItemDragStartEvent.Unsubscribe(counter);
    std::printf("%d drags; events: %d requests, %d end-of-drop notices, %d added, %d destroyed\n", drags,
                eventCounts[0], eventCounts[1], eventCounts[2], eventCounts[3]);
}

} // namespace
} // namespace grabble_test
