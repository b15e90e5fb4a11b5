#pragma once

#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/Layer.h"

#include <vector>

namespace ws {

// The one order in which the screen is drawn: layers by sort order (equal
// ones in scene order, depth first), and in each layer its shown objects
// depth first, parent before children, children in order. Hit-testing walks
// the same order backwards; the headless driver's selectors walk it forwards.
//
// An object with a Layer of its own below another layer belongs to that
// inner layer only. Objects under no layer are not drawn and cannot be hit.

// Fills `out` (cleared first) with the active, enabled layers in drawing
// order, fitting each root layer's frame to the screen.
void CollectLayers(const Scene& scene, std::vector<Layer*>& out);

// Calls visit(Object&) for every shown object of the layer, in drawing
// order. The visitor must not change the hierarchy.
template <class Visit>
void VisitLayerObjects(Layer& layer, Visit&& visit);

// Every shown object of every layer, in drawing order: visit(Layer&, Object&).
// It collects the layers into a fresh vector; a per-frame caller can keep its
// own vector and use CollectLayers with VisitLayerObjects instead.
template <class Visit>
void VisitDrawnObjects(const Scene& scene, Visit&& visit);

// The object carrying the topmost pointer target under the screen pixel, or
// null. Topmost: the last one drawn.
Object* HitTest(const Scene& scene, Vec2 screenPixel);

namespace detail {

template <class Visit>
void VisitSubtree(Object& object, Visit& visit) {
    if (!object.IsActive())
        return;
    visit(object);
    for (std::size_t i = 0; i < object.GetChildCount(); ++i) {
        Object& child = *object.GetChild(i);
        if (const Layer* inner = child.GetComponent<Layer>(); inner && inner->IsEnabled())
            continue;
        VisitSubtree(child, visit);
    }
}

} // namespace detail

template <class Visit>
void VisitLayerObjects(Layer& layer, Visit&& visit) {
    if (Object* root = layer.GetObject())
        detail::VisitSubtree(*root, visit);
}

template <class Visit>
void VisitDrawnObjects(const Scene& scene, Visit&& visit) {
    std::vector<Layer*> layers;
    CollectLayers(scene, layers);
    for (Layer* layer : layers)
        VisitLayerObjects(*layer, [&](Object& object) { visit(*layer, object); });
}

} // namespace ws
