/*
 * Makes the objects that screen builders put together, from canvases and boxes up to labels,
 * buttons and popovers. MakeBox and MakeStretched create a child and set its frame, AddImage and
 * AddLabel add what is drawn on it, and the larger parts combine these. Frames are set once here,
 * except for the cover background, which attaches a Shape function to follow the screen size. The
 * returned pointers let a builder attach further shaping of its own.
 */
#include "Screens/ScreenParts.h"

#include "Screens/Shapes.h"

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"

#include <algorithm>
#include <utility>

namespace ScreenParts {

ws::Object* MakeCanvas(const std::string& name, int sortOrder) {
    ws::Object* canvas = ws::Object::Create(name);
    canvas->AddComponent<ws::Layer>(ws::LayerUnits::Design)->sortOrder = sortOrder;
    return canvas;
}

ws::Object* MakeBox(const std::string& name, ws::Object* parent, ws::Vec2 anchor, ws::Vec2 position,
                    ws::Vec2 size) {
    ws::Object* box = ws::Object::Create(name, parent);
    ws::RectTransform& frame = box->Transform();
    frame.SetAnchors(anchor);
    // The pivot equals the anchor, so `position` is the distance between matching points: with
    // anchor {1, 1} and position {-30, -3}, the box's top right corner lies 30 units left of and 3
    // below the parent's.
    frame.pivot = anchor;
    frame.anchoredPosition = position;
    frame.sizeDelta = size;
    return box;
}

ws::Object* MakeStretched(const std::string& name, ws::Object* parent) {
    ws::Object* object = ws::Object::Create(name, parent);
    ws::RectTransform& frame = object->Transform();
    frame.anchorMin = {0, 0};
    frame.anchorMax = {1, 1};
    // With the anchors at opposite corners, the size is counted relative to the parent's, so zero
    // means exactly as large.
    frame.sizeDelta = {0, 0};
    return object;
}

ws::Image* AddCoverBackground(ws::Object* canvas, const ws::Sprite& sprite, ws::Vec2 pictureSize) {
    ws::Object* background = MakeBox("Background", canvas, {0.5f, 0.5f}, {0, 0}, pictureSize);
    // Scaled to cover the whole screen whichever way up it is, centred, its
    // overflow falling off the edges.
    Shape(background, [pictureSize](ws::Object& object) {
        const ws::Vec2 screen = DesignScreenSize();
        // The larger ratio wins, so neither direction is left uncovered, and 1 keeps the picture
        // from shrinking. A 2732 by 1536 picture on a 1536 by 2048 screen has ratios 0.56 and 1.33
        // and grows to about 3643 by 2048. Neither side of `pictureSize` may be zero.
        const float cover = std::max({1.0f, screen.x / pictureSize.x, screen.y / pictureSize.y});
        object.Transform().sizeDelta = pictureSize * cover;
    });
    ws::Image* image = AddImage(background, sprite);
    image->raycastTarget = false;
    return image;
}

ws::Vec2 DesignScreenSize() {
    const ws::Engine* engine = ws::Engine::CurrentOrNull();
    // Without an engine the size is that of a 4:3 landscape tablet, matching the fallback of
    // CurrentLayoutClass.
    if (!engine)
        return {2048, 1536};
    // Pixels divided by the scale give design units: at scale 0.5, 1366 by 768 pixels are 2732 by
    // 1536 units.
    const float scale = engine->ScaleFactor();
    return {static_cast<float>(engine->ScreenWidth()) / scale,
            static_cast<float>(engine->ScreenHeight()) / scale};
}

ws::Image* AddImage(ws::Object* object, const ws::Sprite& sprite) {
    ws::Image* image = object->AddComponent<ws::Image>();
    image->sprite = sprite;
    return image;
}

int FontSizeToFit(const char* font, int fontSize, float room, const std::vector<std::string>& texts) {
    const ws::FontMetrics& metrics = ws::FontMetrics::Current();
    float widest = 0;
    for (const std::string& text : texts)
        widest = std::max(widest, metrics.LineWidth(font, fontSize, text));
    // Scales the size by room over width, taking width as proportional to font size: 800 units
    // wide at size 60 in a room of 600 gives 45. The cast rounds down, towards the narrower side.
    // An empty list has width 0 and keeps `fontSize`.
    return widest <= room ? fontSize : static_cast<int>(static_cast<float>(fontSize) * room / widest);
}

ws::Text* AddLabel(ws::Object* object, const std::string& text, int fontSize, ws::Color color,
                   ws::TextAnchor alignment, const char* font) {
    ws::Text* label = object->AddComponent<ws::Text>();
    label->text = text;
    label->font = font;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    // Text that outgrows its box is neither wrapped nor cut, so the caller must choose a size that
    // fits.
    label->horizontalOverflow = ws::HorizontalWrapMode::Overflow;
    label->verticalOverflow = ws::VerticalWrapMode::Overflow;
    label->raycastTarget = false;
    return label;
}

// Returns the face, not the holder. Changing the text or font size of the face alone leaves the
// nine copies behind it as they were, so such changes must reach everything under the holder.
ws::Object* MakeOutlinedLabel(const std::string& name, ws::Object* parent, const std::string& text,
                              int fontSize, ws::Color face, ws::Color outline, float thickness) {
    ws::Object* holder = ws::Object::Create(name + "Holder", parent);
    ws::RectTransform& frame = holder->Transform();
    frame.anchorMin = {0, 0};
    frame.anchorMax = {1, 1};
    frame.sizeDelta = {0, 0};
    // Eight copies around the face make the outline; one further down makes
    // the shadow.
    const float d = thickness;
    // The diagonal copies move by thickness / √2 on each axis, so they lie as far out as the
    // straight ones: a thickness of 9 gives about 6.4 each way.
    const float k = thickness * 0.7071f;
    // The shadow's offset must stay first: the loop gives the shadow colour to the first entry
    // only, and the outline copies and the face are then drawn over it.
    const ws::Vec2 offsets[] = {{0, -2.2f * d}, {-d, 0}, {d, 0},  {0, d}, {0, -d},
                                {-k, -k},       {k, -k}, {-k, k}, {k, k}};
    ws::Color shadow = outline;
    shadow.a = 0.45f;
    bool first = true;
    for (const ws::Vec2 offset : offsets) {
        ws::Object* copy = MakeStretched(name + "Outline", holder);
        copy->Transform().anchoredPosition = offset;
        AddLabel(copy, text, fontSize, first ? shadow : outline);
        first = false;
    }
    ws::Object* faceObject = MakeStretched(name, holder);
    AddLabel(faceObject, text, fontSize, face);
    return faceObject;
}

ws::Button* MakePictureButton(const std::string& name, ws::Object* parent, ws::Vec2 anchor, ws::Vec2 position,
                              ws::Vec2 size, const ws::Sprite& normal, const ws::Sprite& pressed,
                              std::function<void()> onClick) {
    ws::Object* object = MakeBox(name, parent, anchor, position, size);
    ws::Image* image = AddImage(object, normal);
    ws::Button* button = object->AddComponent<ws::Button>();
    // Set now, not when the button awakes: a controller that sets the
    // screen up before it may already switch the button's look.
    button->targetGraphic = image;
    button->pressedSprite = pressed;
    // An empty handler is not added, since calling an empty std::function throws.
    if (onClick)
        button->AddOnClickListener(std::move(onClick));
    return button;
}

// The card is a child of the cover, so the two show and hide together. `card` must not be null, as
// it is written without a check.
ws::Object* MakePopover(const std::string& name, ws::Object* canvas, const ws::Sprite& cardPicture,
                        ws::Vec2 cardCentre, ws::Vec2 cardSize, ws::Object** card) {
    ws::Object* popover = MakeStretched(name, canvas);
    AddImage(popover, {})->color = ws::Color::Rgb255(20, 24, 60, 150);
    *card = MakeBox(name + "Card", popover, {0.5f, 0.5f}, cardCentre, cardSize);
    AddImage(*card, cardPicture);
    return popover;
}

// Both buttons are anchored and pivoted at the bottom centre, so `buttonsX` runs to each button's
// middle and `buttonsY` to its lower edge. PlaceConfirmAndCancel finds them again by the names
// made here, so the two must change together.
void AddConfirmAndCancel(ws::Object* card, const std::string& name, const std::string& folder, float buttonsX,
                         float buttonsY, float buttonSize, std::function<void()> onConfirm,
                         std::function<void()> onCancel) {
    const ws::Vec2 size{buttonSize, buttonSize};
    MakePictureButton(name + "ConfirmButton", card, {0.5f, 0}, {-buttonsX, buttonsY}, size,
                      folder + "/ConfirmButton", folder + "/ConfirmButton_Pressed", std::move(onConfirm));
    ws::Button* cancel =
        MakePictureButton(name + "CancelButton", card, {0.5f, 0}, {buttonsX, buttonsY}, size,
                          folder + "/CancelButton", folder + "/CancelButton_Pressed", std::move(onCancel));
    cancel->cancels = true;
}

} // namespace ScreenParts
