/*
 * Walks the whole scene once per pass, gathers the components that belong to that pass, and then
 * calls them in the order found.
 */
#include "platform/core/LayoutReceiver.h"

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"

#include <vector>

namespace ws {
namespace {

// Depth first: an object's own components come before those of its children, so within a pass a
// parent is told before its descendants.
void Collect(const Object& object, LayoutReceiver::Pass pass, std::vector<Ref<Component>>& out) {
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component* component = object.GetComponentAt(i);
        if (const auto* receiver = dynamic_cast<const LayoutReceiver*>(component);
            receiver && receiver->LayoutPass() == pass)
            out.emplace_back(component);
    }
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        Collect(*object.GetChild(i), pass, out);
}

} // namespace

void TellLayoutReceivers(Scene& scene) {
    // Collected before any is told, and read again through a Ref: a
    // receiver may make or destroy objects.
    std::vector<Ref<Component>> receivers;
    // The walk is repeated for each pass, so a receiver added to the scene during Screen can still
    // be told in Frames or Content.
    for (const LayoutReceiver::Pass pass :
         {LayoutReceiver::Pass::Screen, LayoutReceiver::Pass::Frames, LayoutReceiver::Pass::Content}) {
        receivers.clear();
        for (std::size_t i = 0; i < scene.GetRootCount(); ++i)
            Collect(*scene.GetRoot(i), pass, receivers);
        for (const Ref<Component>& component : receivers)
            if (auto* receiver = dynamic_cast<LayoutReceiver*>(component.Get()))
                receiver->OnLayoutChanged();
    }
}

} // namespace ws
