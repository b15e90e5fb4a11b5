#include "platform/ui/LayerOrder.h"

#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cstdint>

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
        const auto* graphic = ComponentAs<Graphic>(object.GetComponentAt(i));
        if (graphic && graphic->IsPointerTarget() && graphic->ContainsScreenPoint(point))
            return &object;
    }
    return nullptr;
}

// The layers of the scene in scene order, as the last walk found them. A
// layer goes only with its object, and that is a change of the scene, so
// the list is sound while the scene's stamp stays.
struct LayersInSceneOrder {
    std::uint64_t stamp = 0;
    std::vector<Layer*> layers;
};

const std::vector<Layer*>& LayersOf(const Scene& scene) {
    static LayersInSceneOrder kept;
    if (kept.stamp != scene.ChangeStamp()) {
        kept.layers.clear();
        for (std::size_t i = 0; i < scene.GetRootCount(); ++i)
            CollectIn(*scene.GetRoot(i), kept.layers);
        kept.stamp = scene.ChangeStamp();
    }
    return kept.layers;
}

} // namespace

void CollectLayers(const Scene& scene, std::vector<Layer*>& out) {
    // Sorted at every call: a sort order may change at any time.
    out = LayersOf(scene);
    std::stable_sort(out.begin(), out.end(),
                     [](const Layer* a, const Layer* b) { return a->sortOrder < b->sortOrder; });
    for (Layer* layer : out)
        layer->FitToScreen();
}

Object* HitTest(const Scene& scene, Vec2 screenPixel) {
    // Kept between calls for its storage; a hit test calls no game code.
    static std::vector<Layer*> layers;
    CollectLayers(scene, layers);
    for (std::size_t i = layers.size(); i-- > 0;)
        if (Object* root = layers[i]->GetObject())
            if (Object* hit = HitIn(*root, screenPixel))
                return hit;
    return nullptr;
}

} // namespace ws
