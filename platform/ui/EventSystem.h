#pragma once

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/Keys.h"
#include "platform/ui/PointerEventData.h"

#include <functional>
#include <utility>
#include <vector>

namespace ws {

// The pointer event system. The native loop (mouse and touch) and the
// headless driver inject presses, moves and releases in screen pixels; they
// are queued and delivered in the frame's pointer-input phase, in the order
// they came.
//
// Delivery, for each pointer:
// - press: hit-test the topmost pointer target (layers by sort order, then
//   drawing order); the press goes to the first PointerDown handler up the
//   parent chain (or, failing that, the object of the first click handler).
//   The first BeginDrag handler up the chain becomes the drag candidate.
// - move: once the pointer is DragThreshold() pixels from where it went
//   down, the candidate gets the drag begin, then a drag move on every move.
// - release: the pressed object gets the pointer up, then the click if the
//   release is over it and no drag began; during a drag the drop goes to the
//   first Drop handler up the chain from the topmost target under the
//   pointer, and only then the drag end goes to the dragged object.
// - a tap (a press and release of one pointer that began no drag and ended
//   within the drag threshold of where it went down) is told to the tap
//   listeners after the release's own events, with the object under it.
// Keys go, in the same queue, to the keyboard focus (FocusNavigator); a
// pointer press hides the focus ring.
//
// Only active and enabled components are handlers. Everything held between
// events is a Ref and is read again after each call into game code: a
// handler may destroy anything, the dragged object included.
class EventSystem final : public PointerInputPhase {
public:
    // The mouse hovers (enter and exit follow its moves while up); every
    // other pointer id is a finger, over the screen only while down.
    static constexpr int MousePointerId = -1;
    // The drag threshold on a screen 1536 pixels high; it scales with the screen.
    static constexpr float DesignDragThreshold = 10;

    // Registers itself as the engine's pointer input and as Current().
    explicit EventSystem(Engine& engine);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The event system of the running app, or null.
    static EventSystem* Current() { return current; }

    void InjectPress(int pointerId, Vec2 screenPixel);
    void InjectMove(int pointerId, Vec2 screenPixel);
    void InjectRelease(int pointerId, Vec2 screenPixel);
    // A key press, for the keyboard focus (the window's and the browser's
    // keys, the headless driver's `key` command).
    void InjectKey(Key key);

    // Told of every tap: the event's pointerCurrent is the object under it
    // (null over nothing). Returns an id for RemoveTapListener.
    using TapListener = std::function<void(const PointerEventData& tap)>;
    int AddTapListener(TapListener listener);
    void RemoveTapListener(int id);
    // Told of every press before it is hit-tested (a tile still flying to
    // where a tap placed it lands first). Returns an id for RemovePressListener.
    int AddPressListener(std::function<void()> listener);
    void RemovePressListener(int id);

    // Delivers a drop as a release over `screenPixel` would: to the first
    // drop handler up the parent chain from the topmost pointer target
    // there. For drags that no pointer makes (a tile placed by a tap or a
    // key). Returns the object that took it, or null.
    Object* DeliverDrop(Vec2 screenPixel, const PointerEventData& data);

    FocusNavigator& Focus() { return focus; }
    const FocusNavigator& Focus() const { return focus; }

    void ProcessPointerInput() override;
    void EndGesturesForLayoutChange() override;

    // Where the followed pointer was at its last delivered event.
    Vec2 PointerPosition() const { return pointerPosition; }

    // Off: only the first finger down is followed; other fingers are
    // ignored until it is lifted. On by default.
    bool IsMultiTouchEnabled() const { return multiTouchEnabled; }
    void SetMultiTouchEnabled(bool enabled) { multiTouchEnabled = enabled; }

    // Pixels the pointer must move from its press before a drag begins.
    float DragThreshold() const;

    // True while some pointer's drag is in progress.
    bool IsDragging() const;
    bool IsPointerDown(int pointerId) const;
    // Whether moving the pointer to `screenPixel` would reach any handler:
    // it is down (a drag may begin or go on), or it would enter or leave
    // an object with an enter or exit handler. The window asks before it
    // runs a frame for a hovering mouse, so a still screen draws nothing.
    bool MoveWouldReachHandlers(int pointerId, Vec2 screenPixel) const;

    // The selection: the last pressed object with a SelectHandler (a
    // button); a press elsewhere clears it.
    Object* GetSelected() const { return selected.Get(); }
    void SetSelected(Object* object);

    // Forgets every pointer without sending anything (for a change of screen
    // mid-gesture the Refs already read null; this is for shutdown and tests).
    void Reset();

private:
    enum class EventKind { Press, Move, Release, Key };
    struct QueuedEvent {
        EventKind kind;
        int pointerId;
        Vec2 position;
        Key key = Key::Tab;
    };
    struct PointerState {
        int pointerId = 0;
        bool down = false;
        bool eligibleForClick = false;
        PointerEventData data;
        Ref<Object> dragCandidate;
        // The object under the pointer and its ancestors, nearest first.
        std::vector<Ref<Object>> hovered;
    };

    PointerState* FindPointer(int pointerId);
    const PointerState* FindPointer(int pointerId) const;
    PointerState& PointerFor(int pointerId);
    bool Follows(const QueuedEvent& event) const;
    void HandlePress(PointerState& pointer, Vec2 position);
    void HandleMove(PointerState& pointer, Vec2 position);
    void HandleRelease(PointerState& pointer, Vec2 position);
    void UpdateHover(PointerState& pointer, Object* target);
    void Forget(int pointerId);

    static EventSystem* current;

    Engine* engine;
    std::vector<QueuedEvent> queue;
    std::vector<QueuedEvent> processing;
    std::vector<PointerState> pointers;
    Vec2 pointerPosition{};
    bool multiTouchEnabled = true;
    bool processingEvents = false;
    bool resetPending = false;
    Ref<Object> selected;
    std::vector<std::pair<int, TapListener>> tapListeners;
    std::vector<std::pair<int, std::function<void()>>> pressListeners;
    int nextTapListenerId = 1;
    FocusNavigator focus;
};

} // namespace ws
