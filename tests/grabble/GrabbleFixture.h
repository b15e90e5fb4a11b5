/*
 * Gives the grabble tests a headless engine, builders for cells and tiles, and a simulated finger
 * to drag them with. A test builds its scene below the screen object, injects pointer events that
 * are followed by a frame each, then reads the outcome from the cells, the captured log lines or
 * the recording components. Those components stand in for the receivers and drop targets that the
 * drag code calls, and keep names as text so that a record outlives the objects it describes.
 * SetUp must run before anything is built, and TearDown detaches the log sink.
 */
#pragma once

#include "Grabble/Scripts/CorkDropTarget.h"
#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "Grabble/Scripts/GrabbleEventReceiver.h"
#include "Grabble/Scripts/JarsDropTarget.h"
#include "Grabble/Scripts/WordBuildingDropTarget.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace grabble_test {

using CellType = DragAndDropCell::CellType;
using CellLocation = DragAndDropCell::CellLocation;
using TriggerType = DragAndDropCell::TriggerType;
using Descriptor = DragAndDropCell::DropEventDescriptor;

// The object behind a pointer that a test needs: a missing one ends the test.
template <class T>
T& Must(T* pointer) {
    if (!pointer) {
        // ADD_FAILURE only records the failure and lets the code run on. With no object to return
        // a reference to, abort then ends the whole test program, not just the current test.
        ADD_FAILURE() << "a required object is missing";
        std::abort();
    }
    return *pointer;
}

// Red for an empty cell and green for a full one. MakeCell hands both to the cell, so a test can
// tell its state from ColourOf.
inline const ws::Color EmptyColour{1, 0, 0, 1};
inline const ws::Color FullColour{0, 1, 0, 1};

// Records every event that reaches it, with the drag state at that moment,
// and can refuse requests.
class EventProbe final : public ws::Component, public GrabbleEventReceiver {
public:
    struct Seen {
        TriggerType type;
        std::string item;
        std::string source;
        std::string destination;
        bool permission;
        bool duringDrag;
    };

    // The order matters: a refusal is applied first, so the record holds the permission as this
    // probe leaves it. onEvent runs last and may change the descriptor or look at seen, which
    // already contains this event.
    void OnGrabbleEvent(Descriptor& desc) override {
        auto name = [](const ws::Component* c) {
            // A missing item or cell is recorded as "-", so events without a source or destination
            // can still be compared as text.
            return c ? c->GetObject()->GetName() : std::string("-");
        };
        if (desc.triggerType == TriggerType::DropRequest && refuse && refuse(desc))
            desc.permission = false;
        seen.push_back({desc.triggerType, name(desc.item.Get()), name(desc.sourceCell.Get()),
                        name(desc.destinationCell.Get()), desc.permission,
                        static_cast<bool>(DragAndDropItem::draggedItem)});
        if (onEvent)
            onEvent(desc);
    }

    std::size_t Count(TriggerType type) const {
        std::size_t n = 0;
        for (const Seen& s : seen)
            n += s.type == type ? 1 : 0;
        return n;
    }

    std::vector<Seen> seen;
    // Returns true to refuse. It is asked about drop requests only, and while it is unset nothing
    // is refused; the probe never grants permission itself.
    std::function<bool(const Descriptor&)> refuse;
    std::function<void(Descriptor&)> onEvent;
};

// Stands in for the word-building screen's controller.
class WordBuildingStandIn final : public ws::Component, public WordBuildingDropTarget {
public:
    void DropItemOnBuildArea(DragAndDropItem& item, bool manualDrop) override {
        dropped.push_back(item.GetObject()->GetName());
        manualDrops += manualDrop ? 1 : 0;
        // Taken before onDrop runs, because that callback may move the item. Each drop overwrites
        // it, so it tells of the latest one only.
        itemWasInBuildArea = item.GetCell() == droppableCell.Get();
        if (onDrop)
            onDrop(item);
    }
    void UpdateDroppedCellsWidth() override { ++layouts; }

    std::vector<std::string> dropped;
    int manualDrops = 0;
    int layouts = 0;
    bool itemWasInBuildArea = false;
    std::function<void(DragAndDropItem&)> onDrop;
};

// Stands in for the closed-sort screen's controller.
class JarsStandIn final : public ws::Component, public JarsDropTarget {
public:
    // Records the question and gives the answer set in accept, without moving the item. Item "A"
    // over a jar named "Jar1" is noted as "A Jar1".
    bool PlaceItemInJar(DragAndDropItem& item, DragAndDropCell& jar, ws::Vec3 droppedPosition) override {
        asked.push_back(item.GetObject()->GetName() + " " + jar.GetObject()->GetName());
        lastPosition = droppedPosition;
        return accept;
    }

    bool accept = true;
    std::vector<std::string> asked;
    ws::Vec3 lastPosition{};
};

// Stands in for the open-sort screen's controller.
class CorkStandIn final : public ws::Component, public CorkDropTarget {
public:
    // Five different names, so a test can tell which tack was chosen.
    CorkStandIn() {
        greenTack = "Tacks/Green";
        blueTack = "Tacks/Blue";
        orangeTack = "Tacks/Orange";
        redTack = "Tacks/Red";
        magentaTack = "Tacks/Magenta";
    }
    // The first entry in homes with the same word wins. Null means that the word has no entry or
    // that its cell is gone.
    DragAndDropCell* InitCellForWord(const std::string& word) override {
        asked.push_back(word);
        for (const auto& [homeWord, cell] : homes)
            if (homeWord == word)
                return cell.Get();
        return nullptr;
    }
    // Only notes the pair; homes is left alone, so InitCellForWord keeps giving the same answer
    // afterwards.
    void RememberNewCellForItem(DragAndDropCell& cell, DragAndDropItem& item) override {
        remembered.push_back(item.GetObject()->GetName() + " " + cell.GetObject()->GetName());
    }

    std::vector<std::pair<std::string, ws::Ref<DragAndDropCell>>> homes;
    std::vector<std::string> asked;
    std::vector<std::string> remembered;
};

// An engine with its scheduler and pointer events, a screen of 2048 x 1536
// pixels (one design unit a pixel) and a design-unit layer to build on.
class GrabbleTest : public testing::Test {
protected:
    void SetUp() override {
        scheduler.Install(engine);
        engine.SetScreenSize(2048, 1536);
        ws::Log::SetStandardErrorEnabled(false);
        // Debug lines go to one list and every other level to errorLines, warnings included. The
        // sink captures this fixture, so it must be removed before the fixture is destroyed.
        sink = ws::Log::AddSink([this](ws::LogLevel level, std::string_view line) {
            (level == ws::LogLevel::Debug ? debugLines : errorLines).emplace_back(line);
        });
        screen = MakeScreen();
    }
    void TearDown() override {
        ws::Log::RemoveSink(sink);
        ws::Log::SetStandardErrorEnabled(true);
    }

    static ws::Object* MakeScreen() {
        ws::Object* root = ws::Object::Create("Screen");
        root->AddComponent<ws::Layer>();
        return root;
    }

    // A cell with a background image whose centre is at `centre` (design units
    // from the screen's bottom-left corner).
    static DragAndDropCell* MakeCell(const std::string& name, ws::Object* parent, CellType type,
                                     ws::Vec2 centre, CellLocation location = CellLocation::Undefined) {
        ws::Object* object = ws::Object::Create(name, parent);
        ws::RectTransform& frame = object->Transform();
        // Both anchors at the parent's bottom-left corner make anchoredPosition count from there.
        // A centre of {300, 300} gives a cell from 250 to 350 each way.
        frame.SetAnchors({0, 0});
        frame.sizeDelta = {100, 100};
        frame.anchoredPosition = centre;
        object->AddComponent<ws::Image>();
        auto* cell = object->AddComponent<DragAndDropCell>();
        cell->cellType = type;
        cell->cellLocation = location;
        cell->empty = EmptyColour;
        cell->full = FullColour;
        // Comes after the colours are set, so that the background is brought up to date with them
        // and not with the defaults.
        cell->UpdateBackgroundState();
        return cell;
    }

    // An object under `parent` placed like a cell but with no cell: a group
    // for units, or a place with nothing on it.
    static ws::Object* MakeGroup(const std::string& name, ws::Object* parent) {
        ws::Object* object = ws::Object::Create(name, parent);
        ws::RectTransform& frame = object->Transform();
        frame.SetAnchors({0, 0});
        // Anchors at opposite corners and no extra size stretch the group over its parent. A cell
        // below a group therefore uses the same coordinates as one placed directly on the screen.
        frame.anchorMax = {1, 1};
        frame.sizeDelta = {0, 0};
        return object;
    }

    // A tile: its own image, a label below it, optionally a tack, in `cell`.
    static DragAndDropItem* MakeItem(const std::string& name, DragAndDropCell* cell,
                                     const std::string& text = "", bool withTack = false) {
        // Without a cell the tile is a root object, and the cell updates at the end are skipped.
        ws::Object* object = ws::Object::Create(name, cell ? cell->GetObject() : nullptr);
        object->Transform().sizeDelta = {80, 60};
        auto* image = object->AddComponent<ws::Image>();
        image->sprite = "Tiles/" + name;
        image->color = ws::Color{0.2f, 0.4f, 0.6f, 1};
        ws::Object* labelObject = ws::Object::Create("Label", object);
        auto* label = labelObject->AddComponent<ws::Text>();
        label->text = text.empty() ? name : text;
        label->fontSize = 40;
        label->font = "Fonts/Tiles";
        // The label takes no pointer hits, so a press on the text reaches the tile's own image.
        // The tack is set up the same way.
        label->raycastTarget = false;
        if (withTack) {
            ws::Object* tack = ws::Object::Create("Tack", object);
            tack->AddComponent<ws::Image>()->raycastTarget = false;
        }
        auto* item = object->AddComponent<DragAndDropItem>();
        // Runs once the item component exists, so that the cell has something to find. The
        // background follows, since it depends on whether the cell is filled.
        if (cell)
            cell->UpdateMyItem();
        if (cell)
            cell->UpdateBackgroundState();
        return item;
    }

    template <class Controller>
    static Controller* MakeController(const char* name) {
        return ws::Object::Create(name)->AddComponent<Controller>();
    }

    static ws::Vec2 CentreOf(const ws::Component* c) {
        return c->GetObject()->Transform().GetScreenRect().Center();
    }
    static ws::Vec2 CentreOf(const ws::Object* o) { return o->Transform().GetScreenRect().Center(); }

    // Advances the engine by sixtieths of a second, so Step(30) is half a second.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            engine.Frame(1.0 / 60.0);
    }

    // A press at `from`, moves in a few frames to `to`, and a release there
    // in the frame after the last move.
    void Press(ws::Vec2 at) {
        events.InjectPress(Finger, at);
        Step();
    }
    void MoveTo(ws::Vec2 from, ws::Vec2 to, int steps = 4) {
        // Starts at 1 because the press already happened at the start point, and ends with t at 1,
        // exactly on the target. From x 0 to 80 in four steps it visits 20, 40, 60 and 80.
        for (int i = 1; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            events.InjectMove(Finger, from + (to - from) * t);
            Step();
        }
    }
    void Release(ws::Vec2 at) {
        events.InjectRelease(Finger, at);
        Step();
    }
    void Drag(ws::Vec2 from, ws::Vec2 to) {
        Press(from);
        // Out past the drag threshold first, so that a drag back onto the
        // press point still begins.
        const ws::Vec2 aside = from + ws::Vec2{0, 40};
        // Two moves aside and four to the target, with the press and the release, make a whole
        // drag eight frames long.
        MoveTo(from, aside, 2);
        MoveTo(aside, to);
        Release(to);
    }
    // Both centres are read before the press, so a target that moves during the drag is not
    // followed.
    void Drag(const ws::Component* from, const ws::Component* to) { Drag(CentreOf(from), CentreOf(to)); }

    static ws::Color ColourOf(const DragAndDropCell* cell) {
        return Must(cell->GetObject()->GetComponent<ws::Image>()).color;
    }
    static ws::Image& OwnImageOf(const DragAndDropItem* item) {
        return Must(item->GetObject()->GetComponent<ws::Image>());
    }
    static ws::Text& LabelOf(const DragAndDropItem* item) {
        // Inactive children are searched too, so a hidden label is still found.
        return Must(item->GetObject()->GetComponentInChildren<ws::Text>(ws::IncludeInactive::Yes));
    }
    static ws::Object* Icon() { return DragAndDropItem::content.Get(); }
    // Objects named "Content" on the drag layer.
    static std::size_t IconCount() {
        // Counts by name among the layer's direct children instead of asking
        // DragAndDropItem::content, so a leftover icon that content no longer points to is counted
        // as well. Without a drag layer the answer is 0.
        ws::Layer* canvas = DragAndDropItem::GetCanvas();
        if (!canvas)
            return 0;
        std::size_t n = 0;
        for (std::size_t i = 0; i < canvas->GetObject()->GetChildCount(); ++i)
            n += canvas->GetObject()->GetChild(i)->GetName() == "Content" ? 1 : 0;
        return n;
    }

    // The press, moves and release share this pointer number, which ties them into one gesture.
    static constexpr int Finger = 1;

    // Declared before the event system, which is constructed from it. Members are destroyed in
    // reverse order, so the engine also outlives the event system and the scheduler.
    ws::Engine engine;
    ws::Scheduler scheduler;
    ws::EventSystem events{engine};
    ws::Object* screen = nullptr;
    // Grows through the whole test; clear it before checking the lines of a single step.
    std::vector<std::string> debugLines;
    std::vector<std::string> errorLines;
    int sink = 0;
};

} // namespace grabble_test
