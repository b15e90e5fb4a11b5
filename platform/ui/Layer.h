#pragma once

#include "platform/core/Component.h"
#include "platform/core/LayoutReceiver.h"

namespace ws {

// The units a layer's children are laid out in.
enum class LayerUnits {
    // A design 1536 units high: the root is scaled by screen height / 1536
    // and is (screen size / scale) units big.
    Design,
    // Screen pixels: scale 1, the root is the screen's size (the drag layer).
    ScreenPixels,
};

// A drawing layer of the overlay kind: drawn over the whole screen, its
// objects over those of every layer with a lower sort order. On a root
// object it keeps the root's frame covering the screen (pivot and anchors at
// the middle, centred on the screen, sized and scaled for its units); on a
// nested object it only sorts its subtree separately and leaves the frame
// alone.
//
// The frame is fitted when the layer first becomes active, when its units
// change, at its update, and again before every hit test and every drawing
// (FitToScreen through CollectLayers), so a freshly built screen is laid out
// before its first draw and first tap and follows a change of screen size.
class Layer final : public Component, public LayoutReceiver {
public:
    Layer() = default;
    explicit Layer(LayerUnits layerUnits) : units(layerUnits) {}
    Layer(const Layer&) = default;
    WS_COMPONENT_COPYABLE(Layer)

    // Higher draws over lower; equal sort orders draw in scene order.
    int sortOrder = 0;

    LayerUnits GetUnits() const { return units; }
    // Refits the frame at once, so positions set right after are in the new units.
    void SetUnits(LayerUnits newUnits);

    // Sizes, scales and centres a root object's frame on the screen.
    void FitToScreen();
    // Pixels per local unit of the layer's root: the scale factor for
    // design units, 1 for screen pixels.
    float UnitScale() const;

    // A change of screen size: refits before anything is placed anew.
    Pass LayoutPass() const override { return Pass::Screen; }
    void OnLayoutChanged() override { FitToScreen(); }

protected:
    void Awake() override { FitToScreen(); }
    void OnEnable() override { FitToScreen(); }
    void Update() override { FitToScreen(); }

private:
    LayerUnits units = LayerUnits::Design;
};

} // namespace ws
