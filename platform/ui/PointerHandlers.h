#pragma once

#include "platform/ui/PointerEventData.h"

namespace ws {

// Interfaces a component implements to receive pointer events. The event
// system looks for the first object, from the object hit up the parent
// chain, with an active and enabled component that implements the
// interface, and calls every such component on that object, in component
// order. Disabling a component (SetEnabled(false)) switches its handling off.

class PointerDownHandler {
public:
    virtual void OnPointerDown(const PointerEventData& event) = 0;

protected:
    virtual ~PointerDownHandler() = default;
};

// Sent to the object that took the press, when the pointer goes up.
class PointerUpHandler {
public:
    virtual void OnPointerUp(const PointerEventData& event) = 0;

protected:
    virtual ~PointerUpHandler() = default;
};

// A press and a release on the same object without a drag.
class PointerClickHandler {
public:
    virtual void OnPointerClick(const PointerEventData& event) = 0;

protected:
    virtual ~PointerClickHandler() = default;
};

// The pointer came over the object or one of its children (a finger when it
// goes down, the mouse when it moves).
class PointerEnterHandler {
public:
    virtual void OnPointerEnter(const PointerEventData& event) = 0;

protected:
    virtual ~PointerEnterHandler() = default;
};

class PointerExitHandler {
public:
    virtual void OnPointerExit(const PointerEventData& event) = 0;

protected:
    virtual ~PointerExitHandler() = default;
};

// The press moved past the drag threshold. The object that gets the begin
// gets the moves and the end of the same drag.
class BeginDragHandler {
public:
    virtual void OnBeginDrag(const PointerEventData& event) = 0;

protected:
    virtual ~BeginDragHandler() = default;
};

class DragHandler {
public:
    virtual void OnDrag(const PointerEventData& event) = 0;

protected:
    virtual ~DragHandler() = default;
};

// Comes after the drop, if any, has been delivered.
class EndDragHandler {
public:
    virtual void OnEndDrag(const PointerEventData& event) = 0;

protected:
    virtual ~EndDragHandler() = default;
};

// A drag was released over the object or one of its children.
class DropHandler {
public:
    virtual void OnDrop(const PointerEventData& event) = 0;

protected:
    virtual ~DropHandler() = default;
};

// The event system's selection (the last pressed selectable, such as a button).
class SelectHandler {
public:
    virtual void OnSelect() = 0;
    virtual void OnDeselect() = 0;

protected:
    virtual ~SelectHandler() = default;
};

} // namespace ws
