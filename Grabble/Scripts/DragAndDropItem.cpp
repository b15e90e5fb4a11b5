#include "Grabble/Scripts/DragAndDropItem.h"

#include "Grabble/Scripts/CorkDropTarget.h"
#include "Grabble/Scripts/DragAndDropCell.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/Text.h"

#include <vector>

using ws::Image;
using ws::Layer;
using ws::Object;
using ws::Text;

namespace {

constexpr const char* ContentName = "Content";
constexpr const char* TackName = "Tack";
constexpr float IconScale = 1.4f;
constexpr float LabelOffsetX = -5;
constexpr float LabelOffsetY = 10;

// The tack images on the item or below it, on active objects only.
void CollectTacks(const Object& item, std::vector<ws::Ref<Image>>& out) {
    std::vector<Image*> images;
    item.GetComponentsInChildren<Image>(images);
    for (Image* image : images)
        if (image->GetObject()->GetName() == TackName)
            out.emplace_back(image);
}

} // namespace

DragAndDropCell* DragAndDropItem::GetCell() const {
    const Object* object = GetObject();
    return object ? object->GetComponentInParent<DragAndDropCell>() : nullptr;
}

Image* DragAndDropItem::OwnImage() const {
    return GetObject()->GetComponent<Image>();
}

Text* DragAndDropItem::Label() const {
    return GetObject()->GetComponentInChildren<Text>(ws::IncludeInactive::Yes);
}

void DragAndDropItem::MakeRaycast(bool condition) {
    if (Image* image = OwnImage())
        image->raycastTarget = condition;
    if (Text* text = GetObject()->GetComponent<Text>())
        text->raycastTarget = condition;
}

void DragAndDropItem::ShouldHideItemComponents(bool shouldHide) {
    if (Image* image = OwnImage())
        image->SetEnabled(!shouldHide);
    if (Text* label = Label())
        label->SetEnabled(!shouldHide);
}

Layer* DragAndDropItem::GetCanvas() {
    return canvas.Get();
}

Layer* DragAndDropItem::EnsureCanvas() {
    if (Layer* existing = canvas.Get(); existing && !existing->GetObject()->IsDestroyPending())
        return existing;
    // One finger is followed: a second one must not start a second drag.
    if (ws::EventSystem* events = ws::EventSystem::Current())
        events->SetMultiTouchEnabled(false);
    Object* object = Object::Create(canvasName);
    Layer* layer = object->AddComponent<Layer>(ws::LayerUnits::ScreenPixels);
    layer->sortOrder = canvasSortOrder;
    canvas = layer;
    return layer;
}

void DragAndDropItem::Awake() {
    EnsureCanvas();
}

void DragAndDropItem::OnBeginDrag(const ws::PointerEventData&) {
    if (dragDisabled)
        return;
    dragDisabled = true;

    // Tacks are hidden during every drag, on every screen.
    std::vector<ws::Ref<Image>> tacks;
    CollectTacks(*GetObject(), tacks);
    for (const auto& tack : tacks)
        if (Image* image = tack.Get())
            image->SetEnabled(false);

    sourceCell = GetCell();
    draggedItem = this;
    BuildDragIcon();
    if (removeSourceItemOnPick)
        ShouldHideItemComponents(true);
    OnItemDragStartEvent.Raise(*this);
}

void DragAndDropItem::BuildDragIcon() {
    Object* self = GetObject();
    Image* ownImage = OwnImage();
    Text* label = Label();
    if (!ownImage || !label)
        ws::Log::Once(ws::LogLevel::Error, "drag-icon:" + self->GetName(),
                      "the draggable item \"" + self->GetName() + "\" lacks its own image or its label");

    // A new object starts at the screen origin and keeps that position on the layer.
    Object* icon = Object::Create(ContentName);
    if (Layer* layer = EnsureCanvas())
        icon->SetParent(layer->GetObject(), ws::KeepWorldPosition::Yes);
    content = icon;

    Image* iconImage = icon->AddComponent<Image>();
    iconImage->raycastTarget = false;
    if (ownImage) {
        ownImage->raycastTarget = false;
        iconImage->sprite = ownImage->sprite;
        iconImage->color = ownImage->color;
    }
    ws::RectTransform& frame = icon->Transform();
    frame.pivot = {0.5f, 0.5f};
    frame.SetAnchors({0.5f, 0.5f});
    frame.sizeDelta = self->Transform().GetSize();

    Object* labelObject = Object::Create("ContentLabel");
    labelObject->SetParent(icon, ws::KeepWorldPosition::Yes);
    Text* iconLabel = labelObject->AddComponent<Text>();
    iconLabel->raycastTarget = false;
    if (label) {
        iconLabel->text = label->text;
        iconLabel->color = label->color;
        iconLabel->fontSize = label->fontSize;
        iconLabel->font = label->font;
        iconLabel->material = label->font;
    }
    iconLabel->alignment = ws::TextAnchor::MiddleCenter;
    iconLabel->horizontalOverflow = ws::HorizontalWrapMode::Overflow;
    iconLabel->verticalOverflow = ws::VerticalWrapMode::Overflow;

    const float f = ws::Engine::Current().ScaleFactor();
    ws::RectTransform& labelFrame = labelObject->Transform();
    labelFrame.SetLocalPosition(labelFrame.GetLocalPosition() +
                                ws::Vec3{LabelOffsetX * f, LabelOffsetY * f, 0});
    frame.localScale = {IconScale * f, IconScale * f, IconScale * f};
}

void DragAndDropItem::OnDrag(const ws::PointerEventData& event) {
    Object* icon = content.Get();
    if (!icon)
        return;
    const ws::EventSystem* events = ws::EventSystem::Current();
    const ws::Vec2 pointer = events ? events->PointerPosition() : event.position;
    icon->Transform().SetPosition({pointer.x, pointer.y, 0});
}

void DragAndDropItem::OnEndDrag(const ws::PointerEventData&) {
    dragDisabled = false;
    SetTackImageForItemAndCell(this, GetCell());
    ResetConditions();
}

void DragAndDropItem::ResetConditions() {
    if (Object* icon = content.Get())
        ws::Destroy(icon);
    OnItemDragEndEvent.Raise(*this);
    draggedItem.Reset();
    content.Reset();
    sourceCell.Reset();
    if (removeSourceItemOnPick)
        ShouldHideItemComponents(false);
}

void DragAndDropItem::OnDisable() {
    // Any item going inactive ends the drag in progress, whichever item it
    // is: a screen left mid-drag, or tiles switched off during a drop, must
    // not leave the shared state stuck in a drag.
    dragDisabled = false;
    ResetConditions();
}

void DragAndDropItem::SetTackImageForItemAndCell(DragAndDropItem* item, DragAndDropCell* cell) {
    if (!item)
        return;
    ws::Scene* scene = ws::Scene::Current();
    Object* controllerObject = scene ? scene->Find(CorkDropTarget::objectName) : nullptr;
    const CorkDropTarget* cork =
        controllerObject ? controllerObject->GetComponent<CorkDropTarget>() : nullptr;
    if (!cork)
        return;
    const bool onBoard = cell && cell->cellLocation == DragAndDropCell::CellLocation::PlayArea;
    const std::string tag = onBoard ? cell->GetObject()->GetTag() : std::string();
    std::vector<ws::Ref<Image>> tacks;
    CollectTacks(*item->GetObject(), tacks);
    for (const auto& tack : tacks) {
        Image* image = tack.Get();
        if (!image)
            continue;
        if (!onBoard) {
            image->SetEnabled(false);
            continue;
        }
        image->SetEnabled(true);
        if (tag == "GreenTack")
            image->sprite = cork->greenTack;
        else if (tag == "BlueTack")
            image->sprite = cork->blueTack;
        else if (tag == "OrangeTack")
            image->sprite = cork->orangeTack;
        else if (tag == "RedTack")
            image->sprite = cork->redTack;
        else if (tag == "MagentaTack")
            image->sprite = cork->magentaTack;
    }
}
