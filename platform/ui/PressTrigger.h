#pragma once

#include "platform/core/Component.h"
#include "platform/ui/PointerHandlers.h"

#include <functional>
#include <utility>
#include <vector>

namespace ws {

class Object;

// Reacts the moment a pointer goes down on its object (or on a pointer
// target below it), and only then: unlike a button it wants no release and
// takes no click, so a drag that starts from the same press goes on as if
// it were not there. Word tiles use it to speak when touched.
//
// A listener gets the pressed object, the one this trigger sits on; a copy of
// the object (Instantiate) keeps the listeners and passes them its own object.
class PressTrigger final : public Component, public PointerDownHandler {
public:
    using Listener = std::function<void(Object& pressed)>;

    PressTrigger() = default;
    PressTrigger(const PressTrigger&) = default;
    WS_COMPONENT_COPYABLE(PressTrigger)

    // Returns an id for RemoveOnPressListener. Listeners added or removed
    // during a press take effect from the next press.
    int AddOnPressListener(Listener listener);
    void RemoveOnPressListener(int id);
    std::size_t OnPressListenerCount() const { return listeners.size(); }

    // Calls the listeners as a press would, while active and enabled.
    void Press();

    void OnPointerDown(const PointerEventData& event) override;

private:
    std::vector<std::pair<int, Listener>> listeners;
    int nextListenerId = 1;
};

} // namespace ws
