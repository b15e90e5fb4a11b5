#pragma once

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

#include <vector>

namespace ws {

// A named message becomes an interface: a component receives "OnGrabbleEvent"
// by implementing the receiver interface that declares it. SendUpwards calls
// every receiver on `object` and on each of its ancestors, nearest first,
// synchronously, in component order. A message is no pointer event: a
// receiver switched off with SetEnabled(false) still gets it; only objects
// that are hidden (or being destroyed) are passed over.
//
//   SendUpwards<GrabbleEventReceiver>(cell->GetObject(),
//       [&](GrabbleEventReceiver& r) { r.OnGrabbleEvent(desc); });
//
// A receiver may destroy or move anything; the walk holds every object and
// component weakly and skips what has gone.
template <class Receiver, class Call>
void SendUpwards(Object* object, Call&& call) {
    if (!object)
        return;
    std::vector<Ref<Object>> chain;
    for (Object* o = object; o; o = o->GetParent())
        chain.emplace_back(o);
    for (const Ref<Object>& link : chain) {
        Object* o = link.Get();
        if (!o)
            continue;
        std::vector<Ref<Component>> receivers;
        for (std::size_t i = 0; i < o->GetComponentCount(); ++i) {
            Component* c = o->GetComponentAt(i);
            if (ComponentAs<Receiver>(c))
                receivers.emplace_back(c);
        }
        for (const Ref<Component>& ref : receivers) {
            Component* c = ref.Get();
            if (c && c->GetObject()->IsActive())
                call(*ComponentAs<Receiver>(c));
        }
    }
}

} // namespace ws
