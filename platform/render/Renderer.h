#pragma once

#include "platform/core/Engine.h"
#include "platform/ui/FontMetrics.h"

namespace ws {

// Draws the scene: every shown object of every layer, in the order of
// VisitDrawnObjects. A backend (SDL2 here, a browser canvas later) also
// supplies the text metrics that layout uses, from the same fonts it draws
// with, so a measured width is the drawn width.
class Renderer : public DrawPhase {
public:
    virtual const FontMetrics& Metrics() const = 0;
    // Pictures and fonts still loading; a loading screen can wait for zero.
    virtual int PendingLoads() const { return 0; }
};

} // namespace ws
