#include "Grabble/Scripts/DragAndDropItem.h"

#include "Grabble/Scripts/CorkDropTarget.h"
#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/TapToPlace.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/Scene.h"
#include "platform/time/Tween.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/PressTrigger.h"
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
constexpr const char* PickOutlineName = "PickOutline";
constexpr const char* FlightName = "FlyingTile";
// A picked tile is lifted a little and outlined outside its frame (design units).
constexpr float PickScale = 1.12f;
constexpr float PickOutlineGap = 4;
constexpr float PickOutlineThickness = 12;
constexpr ws::Color PickOutlineColor{0.93f, 0.33f, 0.04f, 1};
// A tile placed by a tap or a key flies to its target this fast: about as
// long as a quick drag.
constexpr double PickFlightSeconds = 0.15;

// Four bars round the frame of `object`, stretched with it, drawn over its picture.
void AddOutline(Object& object) {
    Object* outline = Object::Create(PickOutlineName, &object);
    ws::RectTransform& frame = outline->Transform();
    frame.anchorMin = {0, 0};
    frame.anchorMax = {1, 1};
    frame.pivot = {0.5f, 0.5f};
    const float reach = 2 * (PickOutlineGap + PickOutlineThickness);
    frame.sizeDelta = {reach, reach};
    frame.anchoredPosition = {0, 0};
    struct Edge {
        ws::Vec2 min, max, pivot;
        bool horizontal;
    };
    constexpr Edge Edges[] = {{{0, 0}, {1, 0}, {0.5f, 0}, true},
                              {{0, 1}, {1, 1}, {0.5f, 1}, true},
                              {{0, 0}, {0, 1}, {0, 0.5f}, false},
                              {{1, 0}, {1, 1}, {1, 0.5f}, false}};
    for (const Edge& edge : Edges) {
        Object* bar = Object::Create("PickOutlineBar", outline);
        ws::RectTransform& barFrame = bar->Transform();
        barFrame.anchorMin = edge.min;
        barFrame.anchorMax = edge.max;
        barFrame.pivot = edge.pivot;
        barFrame.anchoredPosition = {0, 0};
        barFrame.sizeDelta =
            edge.horizontal ? ws::Vec2{0, PickOutlineThickness} : ws::Vec2{PickOutlineThickness, 0};
        Image* image = bar->AddComponent<Image>();
        image->raycastTarget = false;
        image->color = PickOutlineColor;
    }
}

Object* FindOutline(const Object& object) {
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        if (Object* child = object.GetChild(i);
            child->GetName() == PickOutlineName && !child->IsDestroyPending())
            return child;
    return nullptr;
}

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
    // Taps pick and place the screen's items.
    object->AddComponent<TapToPlace>();
    canvas = layer;
    return layer;
}

void DragAndDropItem::Awake() {
    EnsureCanvas();
}

void DragAndDropItem::OnBeginDrag(const ws::PointerEventData&) {
    // A tile still flying to where a tap placed it lands first.
    LandFlight();
    if (dragDisabled)
        return;
    // A drag of any item ends a pick.
    PutDownPicked();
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
    content = BuildLookAlike(ContentName);
    // Not hit while it lies under the icon; the cell that holds it at the
    // drag end makes it a pointer target again.
    if (Image* ownImage = OwnImage())
        ownImage->raycastTarget = false;
}

Object* DragAndDropItem::BuildLookAlike(const char* name) {
    Object* self = GetObject();
    Image* ownImage = OwnImage();
    Text* label = Label();
    if (!ownImage || !label)
        ws::Log::Once(ws::LogLevel::Error, "drag-icon:" + self->GetName(),
                      "the draggable item \"" + self->GetName() + "\" lacks its own image or its label");

    // A new object starts at the screen origin and keeps that position on the layer.
    Object* icon = Object::Create(name);
    if (Layer* layer = EnsureCanvas())
        icon->SetParent(layer->GetObject(), ws::KeepWorldPosition::Yes);

    Image* iconImage = icon->AddComponent<Image>();
    iconImage->raycastTarget = false;
    if (ownImage) {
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
    return icon;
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
    // A picked item switched off (tiles off during a drop, a screen left)
    // is put down first.
    if (pickedItem == this) {
        pickedItem.Reset();
        // Its objects are being switched off: the outline is only marked to go.
        GetObject()->Transform().localScale = scaleBeforePick;
        if (Object* outline = FindOutline(*GetObject()))
            ws::Destroy(outline);
        OnItemPutDownEvent.Raise(*this);
    }
    // Any item going inactive ends the drag in progress, whichever item it
    // is: a screen left mid-drag, or tiles switched off during a drop, must
    // not leave the shared state stuck in a drag.
    const ws::Ref<DragAndDropItem> interrupted = draggedItem;
    dragDisabled = false;
    ResetConditions();
    // The drag so ended may be another item's (a tile dropped into a jar
    // goes at the end of the frame in which the next drag began): no icon
    // stands for that item any more, so it shows whole again in its cell
    // rather than stay lifted out of it until its finger is lifted.
    if (DragAndDropItem* other = interrupted.Get(); other && other != this) {
        SetTackImageForItemAndCell(other, other->GetCell());
        if (other->removeSourceItemOnPick)
            other->ShouldHideItemComponents(false);
    }
}

bool DragAndDropItem::CanBePicked() const {
    if (!IsActiveAndEnabled() || dragDisabled)
        return false;
    const Image* image = OwnImage();
    if (!image || !image->IsEnabled() || !image->raycastTarget)
        return false;
    const DragAndDropCell* cell = GetCell();
    return cell && cell->cellType != DragAndDropCell::CellType::DropOnly;
}

void DragAndDropItem::Pick() {
    LandFlight();
    if (pickedItem == this || !CanBePicked())
        return;
    PutDownPicked();
    pickedItem = this;
    ShowPicked(true);
    OnItemPickEvent.Raise(*this);
}

void DragAndDropItem::PutDownPicked() {
    DragAndDropItem* item = pickedItem.Get();
    pickedItem.Reset();
    if (!item)
        return;
    item->ShowPicked(false);
    OnItemPutDownEvent.Raise(*item);
}

void DragAndDropItem::ShowPicked(bool picked) {
    Object* self = GetObject();
    ws::RectTransform& frame = self->Transform();
    if (picked) {
        scaleBeforePick = frame.localScale;
        frame.localScale = {scaleBeforePick.x * PickScale, scaleBeforePick.y * PickScale, scaleBeforePick.z};
        if (!FindOutline(*self))
            AddOutline(*self);
        return;
    }
    frame.localScale = scaleBeforePick;
    // Taken off the item at once: a copy made of the item in this frame (a
    // tile slot's copy) must not carry it.
    if (Object* outline = FindOutline(*self)) {
        outline->SetParent(nullptr, ws::KeepWorldPosition::No);
        ws::Destroy(outline);
    }
}

template <class Drop>
void DragAndDropItem::PlacePicked(ws::Vec2 at, Drop&& drop) {
    LandFlight();
    const ws::Ref<DragAndDropItem> item = pickedItem;
    PutDownPicked();
    DragAndDropItem* moving = item.Get();
    if (!moving || !moving->IsActiveAndEnabled() || dragDisabled)
        return;
    // A look-alike of the tile flies from its cell to the target; on arrival
    // (in the tween step) comes the drag a finger would make, all at once:
    // its begin, the drop to the target and the drag end. Until then no drag
    // is in progress and the tile lies where it was.
    auto land = [item, at, drop = std::forward<Drop>(drop)]() {
        DragAndDropItem* arriving = item.Get();
        if (!arriving || !arriving->IsActiveAndEnabled() || dragDisabled)
            return;
        ws::PointerEventData data;
        data.position = at;
        data.pressPosition = at;
        data.pointerDrag = arriving->GetObject();
        data.dragging = true;
        arriving->OnBeginDrag(data);
        if (draggedItem != item)
            return;
        if (Object* icon = content.Get())
            icon->Transform().SetPosition({at.x, at.y, 0});
        drop(data);
        // As after a release: an item switched off or destroyed by the drop
        // ended its drag as it went.
        if (DragAndDropItem* dropped = item.Get(); dropped && dropped->IsActiveAndEnabled())
            dropped->OnEndDrag(data);
    };
    Object* ghost = moving->BuildLookAlike(FlightName);
    const ws::Vec2 from = moving->GetObject()->Transform().GetScreenRect().Center();
    ghost->Transform().SetPosition({from.x, from.y, 0});
    flight = ghost;
    landing = std::move(land);
    ws::TweenOptions options;
    options.onComplete = [] {
        LandFlight();
    };
    ws::MoveTo(*ghost, {at.x, at.y, 0}, PickFlightSeconds, std::move(options));
}

void DragAndDropItem::LandFlight() {
    // Taken out first: a landing may start the next flight.
    std::function<void()> land = std::move(landing);
    landing = nullptr;
    if (Object* ghost = flight.Get()) {
        ws::KillTweens(*ghost);
        ws::Destroy(ghost);
    }
    flight.Reset();
    // A flight whose screen is gone has nothing to land on.
    if (land)
        land();
}

void DragAndDropItem::PlacePickedAt(ws::Vec2 screenPixel) {
    PlacePicked(screenPixel, [screenPixel](const ws::PointerEventData& data) {
        if (ws::EventSystem* events = ws::EventSystem::Current())
            events->DeliverDrop(screenPixel, data);
    });
}

void DragAndDropItem::PlacePickedOn(DragAndDropCell& cell) {
    const ws::Ref<DragAndDropCell> target(&cell);
    PlacePicked(cell.GetObject()->Transform().GetScreenRect().Center(),
                [target](const ws::PointerEventData& data) {
                    if (DragAndDropCell* onto = target.Get(); onto && onto->IsActiveAndEnabled())
                        onto->OnDrop(data);
                });
}

bool DragAndDropItem::WantsFocus() const {
    if (DragAndDropItem* picked = pickedItem.Get())
        return picked == this;
    return CanBePicked();
}

void DragAndDropItem::OnSubmit() {
    if (pickedItem == this) {
        PutDownPicked();
        return;
    }
    // A key picks the tile as a touch would: a word tile says its word.
    const ws::Ref<DragAndDropItem> self(this);
    if (ws::PressTrigger* touch = GetObject()->GetComponentInParent<ws::PressTrigger>())
        touch->Press();
    if (DragAndDropItem* item = self.Get())
        item->Pick();
}

bool DragAndDropItem::IsPicked() const {
    return pickedItem == this;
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
