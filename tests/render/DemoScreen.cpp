/*
 * Builds the screen that the render and window tests draw and drag on. Two root layers hold it: a
 * canvas with the pictures, texts and ball, and an overlay with a higher sort order for the badge.
 * Small helpers place the objects, and the drag handlers move the ball by pointer deltas. Tests
 * look objects up by name and probe fixed pixels, so names, positions and colours here are tied to
 * their expectations.
 */
#include "tests/render/DemoScreen.h"

#include "platform/core/Object.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"

#include <string>

namespace ws {

void DemoDraggable::OnBeginDrag(const PointerEventData&) {
    dragged = true;
    // Moves the ball to the end of its parent's children, so it is drawn over its siblings. The
    // badge still covers it, being in another layer.
    GetObject()->SetAsLastSibling();
}

void DemoDraggable::OnDrag(const PointerEventData& event) {
    RectTransform& frame = GetObject()->Transform();
    const Vec3 position = frame.GetPosition();
    // Adding the delta, instead of jumping to the pointer, keeps the grabbed point under it
    // wherever the press landed. The depth is left as it was.
    frame.SetPosition({position.x + event.delta.x, position.y + event.delta.y, position.z});
}

void DemoDraggable::OnEndDrag(const PointerEventData&) {
    dragged = false;
}

namespace {

Object* MakeCentred(const char* name, Object* parent, Vec2 position, Vec2 size) {
    Object* object = Object::Create(name, parent);
    object->Transform().anchoredPosition = position;
    object->Transform().sizeDelta = size;
    return object;
}

Text* AddText(Object* object, std::string text, int fontSize, TextAnchor alignment, Color color) {
    auto* element = object->AddComponent<Text>();
    element->text = std::move(text);
    element->fontSize = fontSize;
    element->alignment = alignment;
    element->color = color;
    // Text does not catch the pointer, so a press on a label can reach what lies beneath it.
    element->raycastTarget = false;
    return element;
}

// With anchors on opposite corners, sizeDelta is the difference from the parent's size, so zero
// makes the object exactly as large as its parent.
Object* MakeStretched(const char* name, Object* parent) {
    Object* object = Object::Create(name, parent);
    object->Transform().anchorMin = {0, 0};
    object->Transform().anchorMax = {1, 1};
    object->Transform().sizeDelta = {0, 0};
    return object;
}

} // namespace

void BuildDemoScreen(Scene&) {
    Object* canvas = Object::Create("DemoCanvas");
    canvas->AddComponent<Layer>(LayerUnits::Design)->sortOrder = 0;

    auto* background = MakeStretched("Background", canvas)->AddComponent<Image>();
    background->color = Color::Rgb255(218, 236, 255);

    Object* title = Object::Create("Title", canvas);
    title->Transform().SetAnchors({0.5f, 1});
    title->Transform().pivot = {0.5f, 1};
    // Anchor and pivot are both at the top middle, so this puts the title's top edge 60 units
    // below the top of the screen.
    title->Transform().anchoredPosition = {0, -60};
    title->Transform().sizeDelta = {1600, 140};
    AddText(title, "Word Study", 110, TextAnchor::UpperCenter, Color::Rgb255(40, 60, 110));

    Object* card = MakeCentred("Card", canvas, {-500, 0}, {600, 400});
    card->AddComponent<Image>()->sprite = "Demo/Card";
    AddText(MakeStretched("CardLabel", card), "cat", 160, TextAnchor::MiddleCenter,
            Color::Rgb255(30, 30, 30));

    Object* star = MakeCentred("Star", canvas, {500, 200}, {300, 300});
    star->Transform().localRotation = 15;
    star->AddComponent<Image>()->sprite = "Demo/Star";

    Object* tinted = MakeCentred("TintedStar", canvas, {500, -250}, {200, 200});
    auto* tintedImage = tinted->AddComponent<Image>();
    tintedImage->sprite = "Demo/Star";
    tintedImage->color = Color::Rgb255(120, 220, 120);

    Object* hint = Object::Create("Hint", canvas);
    hint->Transform().SetAnchors({0.5f, 0});
    hint->Transform().pivot = {0.5f, 0};
    hint->Transform().anchoredPosition = {0, 60};
    hint->Transform().sizeDelta = {1400, 160};
    AddText(hint, "Drag the ball anywhere on the screen. The words wrap inside their box.", 56,
            TextAnchor::LowerCenter, Color::Rgb255(60, 60, 60));

    // At 1024 x 768 a design unit is half a pixel, so the centre is at (512, 384 - 200) = (512,
    // 184), where the drag test presses.
    Object* ball = MakeCentred("Ball", canvas, {0, -400}, {240, 240});
    ball->AddComponent<Image>()->sprite = "Demo/Ball";
    ball->AddComponent<DemoDraggable>();

    Object* overlay = Object::Create("DemoOverlay");
    overlay->AddComponent<Layer>(LayerUnits::Design)->sortOrder = 10;
    Object* badge = Object::Create("Badge", overlay);
    badge->Transform().SetAnchors({1, 1});
    badge->Transform().pivot = {1, 1};
    // The pivot is the badge's own top-right corner, so it sits 40 units in from both edges. At
    // 1024 x 768 the badge spans x 874 to 1004 and y 693 to 748.
    badge->Transform().anchoredPosition = {-40, -40};
    badge->Transform().sizeDelta = {260, 110};
    auto* badgeImage = badge->AddComponent<Image>();
    badgeImage->color = Color::Rgb255(255, 140, 0);
    badgeImage->raycastTarget = false;
    AddText(MakeStretched("BadgeLabel", badge), "Demo", 64, TextAnchor::MiddleCenter, Color{1, 1, 1, 1});
}

} // namespace ws
