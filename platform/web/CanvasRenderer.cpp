#include "platform/web/CanvasRenderer.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/render/RasterSizeRules.h"
#include "platform/ui/DrawnGraphics.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"
#include "platform/web/PageBridge.h"

#include <algorithm>
#include <cmath>

namespace ws {

namespace {

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void Unpack(const Affine2D& m, float out[6]) {
    out[0] = m.a;
    out[1] = m.b;
    out[2] = m.c;
    out[3] = m.d;
    out[4] = m.tx;
    out[5] = m.ty;
}

} // namespace

bool CanvasRenderer::Item::operator==(const Item& other) const {
    const Affine2D& m = toCanvas;
    const Affine2D& n = other.toCanvas;
    return kind == other.kind && m.a == n.a && m.b == n.b && m.c == n.c && m.d == n.d && m.tx == n.tx &&
           m.ty == n.ty && rect.x == other.rect.x && rect.y == other.rect.y && rect.w == other.rect.w &&
           rect.h == other.rect.h && color == other.color && name == other.name && text == other.text &&
           fontSize == other.fontSize && rasterWidth == other.rasterWidth &&
           rasterHeight == other.rasterHeight && preserveAspect == other.preserveAspect;
}

CanvasRenderer::CanvasRenderer() = default;
CanvasRenderer::~CanvasRenderer() = default;

int CanvasRenderer::PendingLoads() const {
    return page::PendingPictures();
}

void CanvasRenderer::Draw(const Scene& scene) {
    items.clear();
    canvasWidth = std::max(1, page::CanvasWidth());
    canvasHeight = std::max(1, page::CanvasHeight());
    screenToCanvas = ScreenToOutputPixels(canvasWidth, canvasHeight);

    VisitDrawnGraphics(
        scene, [this](const Image& image) { AddImage(image); }, [this](const Text& text) { AddText(text); });

    // Pictures made since the frame shown change only the places drawn
    // without them, which the page knows and draws again itself: the rest of
    // the canvas stays.
    const int generation = page::PictureGeneration();
    lastFrameDrew = !shownValid || generation != shownPictureGeneration || items != shownItems;
    if (!lastFrameDrew)
        return;
    lastRegion = shownValid ? ChangedRegion() : PixelRegion{};
    Submit(lastRegion);
    shownItems = items;
    shownPictureGeneration = generation;
    shownValid = true;
}

void CanvasRenderer::AddImage(const Image& image) {
    if (image.color.a <= 0)
        return;
    const RectTransform& frame = image.GetObject()->Transform();
    Item item;
    item.toCanvas = screenToCanvas * frame.LocalToWorld();
    item.rect = frame.GetLocalRect();
    item.color = image.color;
    const Sprite& sprite = image.GetActiveSprite();
    if (sprite.IsEmpty()) {
        item.kind = ItemKind::Rect;
        items.push_back(std::move(item));
        return;
    }
    const int width = static_cast<int>(std::lround(Length(item.toCanvas.ApplyVector({item.rect.w, 0}))));
    const int height = static_cast<int>(std::lround(Length(item.toCanvas.ApplyVector({0, item.rect.h}))));
    if (width <= 0 || height <= 0)
        return;
    item.kind = ItemKind::Picture;
    item.name = sprite.name;
    const Vec2 across = item.toCanvas.ApplyVector({item.rect.w, 0});
    const Vec2 down = item.toCanvas.ApplyVector({0, item.rect.h});
    // An exact raster the page copies to the canvas pixel for pixel; a
    // scaled one of a full screen costs a software canvas about ten
    // milliseconds a frame more.
    const RasterExtent raster = PictureRasterSize(width, height, across.y == 0 && down.x == 0);
    item.rasterWidth = raster.width;
    item.rasterHeight = raster.height;
    item.preserveAspect = image.preserveAspect;
    items.push_back(std::move(item));
}

void CanvasRenderer::AddText(const Text& text) {
    if (text.text.empty() || text.fontSize <= 0 || text.color.a <= 0)
        return;
    const Affine2D toCanvas = screenToCanvas * text.GetObject()->Transform().LocalToWorld();
    if (Length(toCanvas.ApplyVector({0, 1})) <= 0)
        return;
    LayOutText(FontMetrics::Current(), text, lines);
    for (const TextLine& line : lines) {
        if (line.text.empty() || line.box.w <= 0)
            continue;
        Item item;
        item.kind = ItemKind::Text;
        item.toCanvas = toCanvas;
        item.rect = line.box;
        item.color = text.color;
        item.name = text.font;
        item.text = line.text;
        item.fontSize = text.fontSize;
        items.push_back(std::move(item));
    }
}

namespace {

// An item's bounds in canvas pixels, a little wider for the edges that
// anti-aliasing softens and for glyphs that reach outside their line box.
struct Bounds {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;
};

Bounds ItemBounds(const CanvasRenderer::Item& item) {
    const Rect& r = item.rect;
    const Vec2 corners[4] = {item.toCanvas.Apply({r.x, r.y}), item.toCanvas.Apply({r.x + r.w, r.y}),
                             item.toCanvas.Apply({r.x, r.y + r.h}),
                             item.toCanvas.Apply({r.x + r.w, r.y + r.h})};
    Bounds bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
    for (const Vec2& corner : corners) {
        bounds.left = std::min(bounds.left, corner.x);
        bounds.top = std::min(bounds.top, corner.y);
        bounds.right = std::max(bounds.right, corner.x);
        bounds.bottom = std::max(bounds.bottom, corner.y);
    }
    float margin = 2;
    if (item.kind == CanvasRenderer::ItemKind::Text)
        margin += 0.5f * static_cast<float>(item.fontSize) * Length(item.toCanvas.ApplyVector({0, 1}));
    return {bounds.left - margin, bounds.top - margin, bounds.right + margin, bounds.bottom + margin};
}

// How far ahead in the frame shown an item is looked for: items that
// appeared or went away in between are passed over.
constexpr std::size_t MatchWindow = 64;

} // namespace

CanvasRenderer::PixelRegion CanvasRenderer::ChangedRegion() const {
    Bounds changed{1e9f, 1e9f, -1e9f, -1e9f};
    const auto add = [&changed](const Item& item) {
        const Bounds b = ItemBounds(item);
        changed = {std::min(changed.left, b.left), std::min(changed.top, b.top),
                   std::max(changed.right, b.right), std::max(changed.bottom, b.bottom)};
    };
    // Items found again in the frame shown, in the same order, stand where
    // they stood; every other item, new or gone, changes its bounds. An item
    // that moved in the drawing order is found only behind the last match,
    // so it counts as gone and new.
    std::vector<bool> kept(shownItems.size(), false);
    std::size_t next = 0;
    for (const Item& item : items) {
        std::size_t found = next;
        const std::size_t end = std::min(shownItems.size(), next + MatchWindow);
        while (found < end && !(shownItems[found] == item))
            ++found;
        if (found < end) {
            kept[found] = true;
            next = found + 1;
        } else {
            add(item);
        }
    }
    for (std::size_t i = 0; i < shownItems.size(); ++i)
        if (!kept[i])
            add(shownItems[i]);
    const int left = std::max(0, static_cast<int>(std::floor(changed.left)));
    const int top = std::max(0, static_cast<int>(std::floor(changed.top)));
    const int right = std::min(canvasWidth, static_cast<int>(std::ceil(changed.right)));
    const int bottom = std::min(canvasHeight, static_cast<int>(std::ceil(changed.bottom)));
    // Nothing that shows changed (an item beyond the canvas): a corner
    // pixel is drawn again, which leaves it as it was.
    if (right <= left || bottom <= top)
        return {0, 0, 1, 1};
    const long area = static_cast<long>(right - left) * (bottom - top);
    if (area * 2 > static_cast<long>(canvasWidth) * canvasHeight)
        return {};
    return {left, top, right - left, bottom - top};
}

void CanvasRenderer::Submit(const PixelRegion& region) const {
    page::BeginFrame(0, 0, 0, region.x, region.y, region.width, region.height);
    float transform[6];
    for (const Item& item : items) {
        Unpack(item.toCanvas, transform);
        const float rect[4] = {item.rect.x, item.rect.y, item.rect.w, item.rect.h};
        const float color[4] = {item.color.r, item.color.g, item.color.b, item.color.a};
        switch (item.kind) {
        case ItemKind::Rect:
            page::FillRect(transform, rect, color);
            break;
        case ItemKind::Picture:
            page::DrawPicture(item.name.c_str(), transform, rect, color, item.rasterWidth, item.rasterHeight,
                              item.preserveAspect);
            break;
        case ItemKind::Text:
            page::DrawText(item.name.c_str(), item.fontSize, item.text.c_str(), transform, rect, color);
            break;
        }
    }
    page::EndFrame();
}

} // namespace ws
