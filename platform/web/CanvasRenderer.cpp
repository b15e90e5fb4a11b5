#include "platform/web/CanvasRenderer.h"

#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/DrawnGraphics.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"
#include "platform/web/PageBridge.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ws {

namespace {

// Browsers refuse canvases much larger than this on phones.
constexpr int MaxRasterSide = 4096;
// A large upright picture (a background, a panel: nothing an animation
// scales) is rasterised at exactly its drawn size, which the page then
// copies to the canvas pixel for pixel: scaling a raster of a full screen
// costs a software canvas about ten milliseconds a frame more.
constexpr long ExactRasterPixels = 1L << 18;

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

int CanvasRenderer::QuantiseSize(int pixels) {
    if (pixels <= 64)
        return std::max(1, pixels);
    const auto width = std::bit_width(static_cast<unsigned>(pixels));
    const int step = 1 << (width - 6);
    return (pixels + step - 1) / step * step;
}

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

    const int generation = page::PictureGeneration();
    lastFrameDrew = !shownValid || generation != shownPictureGeneration || items != shownItems;
    if (!lastFrameDrew)
        return;
    Submit();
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
    const bool exact = static_cast<long>(width) * height >= ExactRasterPixels && across.y == 0 && down.x == 0;
    item.rasterWidth = std::min(exact ? width : QuantiseSize(width), MaxRasterSide);
    item.rasterHeight = std::min(exact ? height : QuantiseSize(height), MaxRasterSide);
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

void CanvasRenderer::Submit() const {
    page::BeginFrame(0, 0, 0);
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
