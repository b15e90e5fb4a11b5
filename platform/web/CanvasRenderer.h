#pragma once

#include "platform/core/Math.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextLayout.h"
#include "platform/web/WebFontMetrics.h"

#include <string>
#include <vector>

namespace ws {

class Image;
class Text;

// Draws the scene on the page's canvas through its Canvas2D context, in the
// same layer order as the native renderer (VisitDrawnObjects). The C++ side
// works out every picture, rectangle and line of text with its transform to
// canvas pixels; the page's drawing code (Module.wsCanvas) rasterises each
// SVG once at the size it is drawn and keeps it, tints, and fills in text.
//
// A frame whose items equal the frame on the canvas, with no picture
// arrived since, is not drawn again: the canvas keeps its pixels. A frame
// that changes only some items (a tile dragged, a button pressed) is drawn
// again only inside the rectangle that holds those items where they were
// and where they are now (the page clips to it), as a software canvas
// spends its time in proportion to the pixels it draws.
class CanvasRenderer final : public Renderer {
public:
    enum class ItemKind { Rect, Picture, Text };

    struct Item {
        ItemKind kind = ItemKind::Rect;
        // Local units to canvas pixels (y down), as the canvas's setTransform takes it.
        Affine2D toCanvas;
        // In local units, y up.
        Rect rect;
        Color color;
        // Picture: its resource name and the size it is rasterised at; text:
        // the font, its size in local units and the line.
        std::string name;
        std::string text;
        int fontSize = 0;
        int rasterWidth = 0;
        int rasterHeight = 0;
        bool preserveAspect = false;

        bool operator==(const Item& other) const;
    };

    CanvasRenderer();
    ~CanvasRenderer() override;
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    void Draw(const Scene& scene) override;
    const FontMetrics& Metrics() const override { return metrics; }
    int PendingLoads() const override;

    // The canvas pixels a frame draws again: whole pixels, y down.
    struct PixelRegion {
        int x = 0;
        int y = 0;
        int width = 0;
        int height = 0;
    };

    // Whether the last Draw changed the canvas, and where (empty when it
    // drew the whole canvas).
    bool LastFrameDrew() const { return lastFrameDrew; }
    const PixelRegion& LastRegion() const { return lastRegion; }
    // Everything is drawn again at the next frame (the canvas was resized).
    void InvalidateOutput() { shownValid = false; }

    // The draw list of the last frame, for tests.
    const std::vector<Item>& Items() const { return items; }

private:
    void AddImage(const Image& image);
    void AddText(const Text& text);
    // The part of the canvas where the items differ from the frame shown:
    // the bounds of every item that is not in both in the same order; empty
    // when that is most of the canvas anyway.
    PixelRegion ChangedRegion() const;
    void Submit(const PixelRegion& region) const;

    WebFontMetrics metrics;
    Affine2D screenToCanvas;
    std::vector<Item> items;
    std::vector<Item> shownItems;
    std::vector<TextLine> lines;
    int canvasWidth = 0;
    int canvasHeight = 0;
    int shownPictureGeneration = -1;
    bool shownValid = false;
    bool lastFrameDrew = false;
    PixelRegion lastRegion;
};

} // namespace ws
