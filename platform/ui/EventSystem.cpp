/*
 * Queues injected presses, moves, releases and keys, and replays them in order as handler calls
 * when ProcessPointerInput runs. Each pointer has a state holding its event data, hovered chain
 * and drag candidate; a press fills it, moves may turn it into a drag, and the release ends it as
 * a click, tap or drop. Follows drops events that do not fit the pointer's state at their turn.
 * Handlers may destroy or switch off objects, so targets are kept as Refs and read again between
 * calls.
 */
#include "platform/ui/EventSystem.h"

#include "platform/ui/LayerOrder.h"
#include "platform/ui/PointerHandlers.h"

#include <algorithm>
#include <cmath>

namespace ws {

EventSystem* EventSystem::current = nullptr;

namespace {

template <class Handler>
bool HasActiveHandler(const Object& object) {
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        const Component* c = object.GetComponentAt(i);
        if (c->IsActiveAndEnabled() && ComponentAs<Handler>(c))
            return true;
    }
    return false;
}

// The first object from `start` up the parent chain with an active, enabled
// handler of that kind.
template <class Handler>
Object* FindHandlerObject(Object* start) {
    for (Object* o = start; o; o = o->GetParent())
        if (HasActiveHandler<Handler>(*o))
            return o;
    return nullptr;
}

// Calls every active, enabled handler of that kind on the object, in
// component order. Each is looked up again before its call: the one before
// may have switched it off or destroyed it. Returns whether any was called.
template <class Handler, class Call>
bool ExecuteOn(Object* target, Call&& call) {
    if (!target)
        return false;
    // Collected before the first call, so a handler that adds or removes components does not
    // disturb the walk; one added meanwhile is not called.
    std::vector<Ref<Component>> handlers;
    for (std::size_t i = 0; i < target->GetComponentCount(); ++i) {
        Component* c = target->GetComponentAt(i);
        if (ComponentAs<Handler>(c))
            handlers.emplace_back(c);
    }
    bool called = false;
    for (const Ref<Component>& ref : handlers) {
        Component* c = ref.Get();
        if (!c || !c->IsActiveAndEnabled())
            continue;
        called = true;
        call(*ComponentAs<Handler>(c));
    }
    return called;
}

// Only the nearest object with such a handler is called; objects further up get nothing, whatever
// that handler does with the event.
template <class Handler, class Call>
Object* ExecuteUp(Object* start, Call&& call) {
    Object* target = FindHandlerObject<Handler>(start);
    ExecuteOn<Handler>(target, call);
    return target;
}

float Distance(Vec2 a, Vec2 b) {
    const Vec2 d = a - b;
    return std::sqrt(d.x * d.x + d.y * d.y);
}

} // namespace

EventSystem::EventSystem(Engine& owner) : engine(&owner), focus(owner) {
    engine->SetPointerInput(this);
    current = this;
}

EventSystem::~EventSystem() {
    // The engine is touched only while it is still the current one, because this object may
    // outlive it.
    if (Engine::CurrentOrNull() == engine)
        engine->SetPointerInput(nullptr);
    // An event system created later has taken over `current`, and must keep it.
    if (current == this)
        current = nullptr;
}

void EventSystem::InjectPress(int pointerId, Vec2 screenPixel) {
    queue.push_back({EventKind::Press, pointerId, screenPixel});
}

void EventSystem::InjectMove(int pointerId, Vec2 screenPixel) {
    queue.push_back({EventKind::Move, pointerId, screenPixel});
}

void EventSystem::InjectRelease(int pointerId, Vec2 screenPixel) {
    queue.push_back({EventKind::Release, pointerId, screenPixel});
}

void EventSystem::InjectKey(Key key) {
    queue.push_back({EventKind::Key, 0, {}, key});
}

int EventSystem::AddTapListener(TapListener listener) {
    const int id = nextTapListenerId++;
    tapListeners.emplace_back(id, std::move(listener));
    return id;
}

void EventSystem::RemoveTapListener(int id) {
    std::erase_if(tapListeners, [id](const auto& entry) { return entry.first == id; });
}

int EventSystem::AddPressListener(std::function<void()> listener) {
    // Tap and press listeners share one counter, so an id passed to the wrong remove function
    // matches nothing there.
    const int id = nextTapListenerId++;
    pressListeners.emplace_back(id, std::move(listener));
    return id;
}

void EventSystem::RemovePressListener(int id) {
    std::erase_if(pressListeners, [id](const auto& entry) { return entry.first == id; });
}

// Delivers a drop without a pointer's gesture and returns the object that took it, or null when
// nothing in the chain handles drops.
Object* EventSystem::DeliverDrop(Vec2 screenPixel, const PointerEventData& data) {
    Object* target = HitTest(engine->GetScene(), screenPixel);
    return ExecuteUp<DropHandler>(target, [&](DropHandler& h) { h.OnDrop(data); });
}

float EventSystem::DragThreshold() const {
    // At a scale factor of 2 a pointer must travel twice as many screen pixels as at 1 before it
    // drags or stops being a tap.
    return DesignDragThreshold * engine->ScaleFactor();
}

EventSystem::PointerState* EventSystem::FindPointer(int pointerId) {
    for (PointerState& p : pointers)
        if (p.pointerId == pointerId)
            return &p;
    return nullptr;
}

const EventSystem::PointerState* EventSystem::FindPointer(int pointerId) const {
    for (const PointerState& p : pointers)
        if (p.pointerId == pointerId)
            return &p;
    return nullptr;
}

EventSystem::PointerState& EventSystem::PointerFor(int pointerId) {
    if (PointerState* found = FindPointer(pointerId))
        return *found;
    PointerState& added = pointers.emplace_back();
    added.pointerId = pointerId;
    return added;
}

bool EventSystem::IsDragging() const {
    return std::any_of(pointers.begin(), pointers.end(),
                       [](const PointerState& p) { return p.down && p.data.dragging; });
}

bool EventSystem::IsPointerDown(int pointerId) const {
    const PointerState* p = FindPointer(pointerId);
    return p && p->down;
}

// Foretells, without calling a handler or changing state, whether a move would matter. It compares
// the old and new hover chains as UpdateHover does, but lets either an enter or an exit handler
// count in both directions, so it may say true for a move that ends up calling nothing.
bool EventSystem::MoveWouldReachHandlers(int pointerId, Vec2 screenPixel) const {
    const PointerState* pointer = FindPointer(pointerId);
    // A held pointer may begin or continue a drag, so its moves count wherever they go.
    if (pointer && pointer->down)
        return true;
    // Fingers are over the screen only while down.
    if (pointerId != MousePointerId)
        return false;
    const auto hoverable = [](const Object* o) {
        return HasActiveHandler<PointerEnterHandler>(*o) || HasActiveHandler<PointerExitHandler>(*o);
    };
    const auto inChain = [](const std::vector<Ref<Object>>& chain, const Object* o) {
        return std::any_of(chain.begin(), chain.end(), [o](const Ref<Object>& r) { return r.Get() == o; });
    };
    static const std::vector<Ref<Object>> none;
    const std::vector<Ref<Object>>& old = pointer ? pointer->hovered : none;
    Object* target = HitTest(engine->GetScene(), screenPixel);
    for (Object* o = target; o; o = o->GetParent())
        if (!inChain(old, o) && hoverable(o))
            return true;
    for (const Ref<Object>& o : old) {
        if (!o)
            continue;
        // An old object that is still the target or one of its parents is not left: moving between
        // two children of one panel leaves the first child but not the panel.
        bool stays = false;
        for (const Object* n = target; n && !stays; n = n->GetParent())
            stays = n == o.Get();
        if (!stays && hoverable(o.Get()))
            return true;
    }
    return false;
}

bool EventSystem::Follows(const QueuedEvent& event) const {
    const PointerState* p = FindPointer(event.pointerId);
    const bool down = p && p->down;
    switch (event.kind) {
    case EventKind::Press:
        // A second press without a release between them would wipe the running gesture's data.
        if (down)
            return false;
        if (multiTouchEnabled)
            return true;
        // With multi-touch off, a second finger is ignored while the first is down. As its press
        // never set `down`, the cases below drop its moves and release too.
        return std::none_of(pointers.begin(), pointers.end(), [&](const PointerState& other) {
            return other.down && other.pointerId != event.pointerId;
        });
    case EventKind::Move:
        return down || event.pointerId == MousePointerId;
    case EventKind::Release:
        // A release whose press was dropped, or whose gesture has already been ended, has nothing
        // left to finish.
        return down;
    case EventKind::Key:
        return true;
    }
    return false;
}

void EventSystem::Reset() {
    queue.clear();
    // A handler may call this while HandlePress, HandleMove or HandleRelease still holds a
    // reference into `pointers`, so clearing them waits until ProcessPointerInput has left its
    // loop.
    if (processingEvents) {
        resetPending = true;
        return;
    }
    // The pointers vanish silently: no up, exit or drag end is sent. EndGesturesForLayoutChange is
    // the way to end gestures with those calls.
    pointers.clear();
}

void EventSystem::ProcessPointerInput() {
    // Events injected by a handler wait for the next frame.
    processing.swap(queue);
    processingEvents = true;
    for (const QueuedEvent& event : processing) {
        // After a reset the rest of the batch belongs to the old state and is dropped with it.
        if (resetPending)
            break;
        // Asked at each event's turn, not when it is queued, because the events before it decide
        // whether its pointer is down.
        if (!Follows(event))
            continue;
        if (event.kind == EventKind::Key) {
            focus.HandleKey(event.key);
            continue;
        }
        pointerPosition = event.position;
        switch (event.kind) {
        case EventKind::Press:
            HandlePress(PointerFor(event.pointerId), event.position);
            break;
        case EventKind::Move:
            HandleMove(PointerFor(event.pointerId), event.position);
            break;
        case EventKind::Release:
            HandleRelease(PointerFor(event.pointerId), event.position);
            break;
        case EventKind::Key:
            break;
        }
    }
    // Emptied so that the next swap gives the queue an empty list, not these events again.
    processing.clear();
    processingEvents = false;
    if (resetPending) {
        resetPending = false;
        pointers.clear();
    }
    focus.Refresh();
}

void EventSystem::EndGesturesForLayoutChange() {
    // Far outside the screen, over no object: the drop reaches no cell, so
    // a dragged item goes home; a press clicks nothing and makes no tap.
    const Vec2 nowhere{-1.0e6f, -1.0e6f};
    // Ids are gathered first because HandleRelease erases a finger's state from `pointers`, which
    // would upset a walk over it. Each id is then looked up again, as an earlier release's
    // handlers may have changed things.
    std::vector<int> down;
    for (const PointerState& p : pointers)
        if (p.down)
            down.push_back(p.pointerId);
    for (const int id : down)
        if (PointerState* pointer = FindPointer(id); pointer && pointer->down)
            HandleRelease(*pointer, nowhere);
}

void EventSystem::SetSelected(Object* object) {
    Object* old = selected.Get();
    if (old == object)
        return;
    // Set before the handlers run, so one that asks for the selection or changes it works with the
    // new value.
    selected = object;
    // Held as a Ref because OnDeselect may destroy the object that is about to be selected.
    const Ref<Object> next(object);
    ExecuteOn<SelectHandler>(old, [](SelectHandler& h) { h.OnDeselect(); });
    // If OnDeselect selected something else, that nested call has already run its own handlers,
    // and this object must not be told that it is selected.
    if (selected == next)
        ExecuteOn<SelectHandler>(next.Get(), [](SelectHandler& h) { h.OnSelect(); });
}

void EventSystem::UpdateHover(PointerState& pointer, Object* target) {
    // Parents belong to the chain, so moving from a button to a label inside it sends the button
    // no exit.
    std::vector<Ref<Object>> chain;
    for (Object* o = target; o; o = o->GetParent())
        chain.emplace_back(o);
    const auto contains = [](const std::vector<Ref<Object>>& list, const Ref<Object>& item) {
        return std::find(list.begin(), list.end(), item) != list.end();
    };
    std::vector<Ref<Object>> old = std::move(pointer.hovered);
    // Stored before any handler runs, so hover queries made from one already compare against the
    // new chain.
    pointer.hovered = chain;
    // Objects that were destroyed meanwhile read null and get nothing.
    for (const Ref<Object>& o : old)
        if (o && !contains(chain, o))
            ExecuteOn<PointerExitHandler>(o.Get(),
                                          [&](PointerExitHandler& h) { h.OnPointerExit(pointer.data); });
    // Enters start only after all exits are done; both go from the innermost object outward.
    for (const Ref<Object>& o : chain)
        if (o && !contains(old, o))
            ExecuteOn<PointerEnterHandler>(o.Get(),
                                           [&](PointerEnterHandler& h) { h.OnPointerEnter(pointer.data); });
}

void EventSystem::HandlePress(PointerState& pointer, Vec2 position) {
    PointerEventData& data = pointer.data;
    // Clears what the last gesture left. The hovered chain lies outside the event data and
    // survives, so pressing where the mouse already rests sends no second enter.
    data = PointerEventData{};
    data.pointerId = pointer.pointerId;
    data.position = position;
    data.pressPosition = position;
    pointer.down = true;
    pointer.eligibleForClick = true;
    pointer.dragCandidate.Reset();
    focus.OnPointerPress();
    const auto listeners = pressListeners;
    for (const auto& [id, listener] : listeners)
        if (listener)
            listener();

    // Tested only after the press listeners have run, since they may hide or destroy what was
    // under the pointer.
    const Ref<Object> target(HitTest(engine->GetScene(), position));
    data.pointerCurrent = target;
    UpdateHover(pointer, target.Get());

    // A press away from the selection clears it; a button selects itself.
    if (FindHandlerObject<SelectHandler>(target.Get()) != selected.Get())
        SetSelected(nullptr);

    Object* press =
        ExecuteUp<PointerDownHandler>(target.Get(), [&](PointerDownHandler& h) { h.OnPointerDown(data); });
    // Without a down handler in the chain, the nearest click handler holds the press, so an object
    // that handles only clicks can be clicked.
    if (!press)
        press = FindHandlerObject<PointerClickHandler>(target.Get());
    data.pointerPress = press;
    // Only noted here; HandleMove begins the drag once the pointer has gone far enough.
    pointer.dragCandidate = FindHandlerObject<BeginDragHandler>(target.Get());
}

void EventSystem::HandleMove(PointerState& pointer, Vec2 position) {
    PointerEventData& data = pointer.data;
    // Must come before the position is overwritten: moving from x = 100 to x = 130 gives a delta
    // of 30.
    data.delta = position - data.position;
    data.position = position;
    data.pointerId = pointer.pointerId;
    const Ref<Object> target(HitTest(engine->GetScene(), position));
    data.pointerCurrent = target;
    UpdateHover(pointer, target.Get());
    if (!pointer.down)
        return;

    // The distance is taken from the press point, so small moves add up: with a threshold of 20,
    // steps of 8 in one direction begin the drag at the third, at 24.
    if (!data.dragging && pointer.dragCandidate &&
        Distance(position, data.pressPosition) >= DragThreshold()) {
        const Ref<Object> candidate = pointer.dragCandidate;
        // Cleared before the attempt, so a press tries to begin a drag only once, even if that
        // fails.
        pointer.dragCandidate.Reset();
        // The drag fields are filled in before the call, so OnBeginDrag and IsDragging already see
        // the drag as running.
        data.pointerDrag = candidate;
        data.dragging = true;
        const bool begun =
            ExecuteOn<BeginDragHandler>(candidate.Get(), [&](BeginDragHandler& h) { h.OnBeginDrag(data); });
        if (!begun) {
            // Its drag handling was switched off since the press: no drag, and the press may still click.
            data.pointerDrag.Reset();
            data.dragging = false;
            return;
        }
        pointer.eligibleForClick = false;
        // A press held by another object than the dragged one ends here.
        if (Object* press = data.pointerPress.Get(); press && press != data.pointerDrag.Get()) {
            ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });
            // Cleared so that HandleRelease does not send this object a second OnPointerUp.
            data.pointerPress.Reset();
        }
    }
    // Also reached by the move that began the drag, so OnBeginDrag is followed by an OnDrag at the
    // same position.
    if (data.dragging)
        ExecuteOn<DragHandler>(data.pointerDrag.Get(), [&](DragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleRelease(PointerState& pointer, Vec2 position) {
    PointerEventData& data = pointer.data;
    data.delta = position - data.position;
    data.position = position;
    const Ref<Object> target(HitTest(engine->GetScene(), position));
    data.pointerCurrent = target;

    if (Object* press = data.pointerPress.Get())
        ExecuteOn<PointerUpHandler>(press, [&](PointerUpHandler& h) { h.OnPointerUp(data); });

    if (pointer.eligibleForClick) {
        // Read again, because OnPointerUp may have destroyed the object.
        Object* press = data.pointerPress.Get();
        // Press and release must lead to the same object: sliding from one button to another
        // clicks neither. A child that has only a down handler holds the press itself, so its
        // parent is not clicked.
        if (press && FindHandlerObject<PointerClickHandler>(target.Get()) == press)
            ExecuteOn<PointerClickHandler>(press, [&](PointerClickHandler& h) { h.OnPointerClick(data); });
    }

    // Decided before the drag state is cleared below. A tap needs no object under it, but must
    // stay short of the threshold; a long slide within an object that cannot be dragged is still a
    // click, yet no tap.
    const bool tap = !data.dragging && Distance(position, data.pressPosition) < DragThreshold();

    // The drop comes before the drag end: the drop handler reads the drag
    // state that the dragged object clears at its drag end.
    if (data.dragging) {
        ExecuteUp<DropHandler>(target.Get(), [&](DropHandler& h) { h.OnDrop(data); });
        // Sent whether or not anything took the drop, unless the drop handler destroyed the
        // dragged object.
        if (Object* dragged = data.pointerDrag.Get())
            ExecuteOn<EndDragHandler>(dragged, [&](EndDragHandler& h) { h.OnEndDrag(data); });
    }

    pointer.down = false;
    pointer.eligibleForClick = false;
    pointer.dragCandidate.Reset();
    data.dragging = false;
    data.pointerPress.Reset();
    data.pointerDrag.Reset();

    if (tap) {
        // Listeners may add or remove listeners, or destroy anything.
        const auto listeners = tapListeners;
        // Copied after the clearing above, so tap listeners see no press or drag object, and the
        // pointer already counts as up.
        const PointerEventData tapData = data;
        for (const auto& [id, listener] : listeners)
            if (listener)
                listener(tapData);
    }

    // The mouse goes on hovering with its button up, so its state stays; the chain is refreshed
    // because handlers may have changed the scene.
    if (pointer.pointerId == MousePointerId) {
        UpdateHover(pointer, target.Get());
        return;
    }
    // A lifted finger is over nothing.
    UpdateHover(pointer, nullptr);
    // This erases the state that `pointer` refers to, so it has to be the last use of that
    // reference. Forget takes the id by value, as the original goes away during the erase.
    Forget(pointer.pointerId);
}

void EventSystem::Forget(int pointerId) {
    std::erase_if(pointers, [pointerId](const PointerState& p) { return p.pointerId == pointerId; });
}

} // namespace ws
