#include "platform/ui/LayerOrder.h"

#include "platform/ui/Graphic.h"

#include <algorithm>

namespace ws {

namespace {

void CollectIn(Object& object, std::vector<Layer*>& out) {
    if (!object.IsActive())
        return;
    if (Layer* layer = object.GetComponent<Layer>(); layer && layer->IsActiveAndEnabled())
        out.push_back(layer);
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        CollectIn(*object.GetChild(i), out);
}

// Back to front: later children first, each before its parent, since
// children are drawn over their parent.
Object* HitIn(Object& object, Vec2 point) {
    if (!object.IsActive())
        return nullptr;
    for (std::size_t i = object.GetChildCount(); i-- > 0;) {
        Object& child = *object.GetChild(i);
        if (const Layer* inner = child.GetComponent<Layer>(); inner && inner->IsEnabled())
            continue;
        if (Object* hit = HitIn(child, point))
            return hit;
    }
    for (std::size_t i = object.GetComponentCount(); i-- > 0;) {
        const auto* graphic = dynamic_cast<const Graphic*>(object.GetComponentAt(i));
        if (graphic && graphic->IsPointerTarget() && graphic->ContainsScreenPoint(point))
            return &object;
    }
    return nullptr;
}

} // namespace

void CollectLayers(const Scene& scene, std::vector<Layer*>& out) {
    out.clear();
    for (std::size_t i = 0; i < scene.GetRootCount(); ++i)
        CollectIn(*scene.GetRoot(i), out);
    std::stable_sort(out.begin(), out.end(),
                     [](const Layer* a, const Layer* b) { return a->sortOrder < b->sortOrder; });
    for (Layer* layer : out)
        layer->FitToScreen();
}

Object* HitTest(const Scene& scene, Vec2 screenPixel) {
    std::vector<Layer*> layers;
    CollectLayers(scene, layers);
    for (std::size_t i = layers.size(); i-- > 0;)
        if (Object* root = layers[i]->GetObject())
            if (Object* hit = HitIn(*root, screenPixel))
                return hit;
    return nullptr;
}

} // namespace ws
