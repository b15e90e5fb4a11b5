/*
 * Works out size, position and matrices from the layout fields at each call. Nothing is cached, so
 * a change to an ancestor shows in the next read, at the price of a walk up the parent chain. Each
 * rectangle builds on its parent's, up to the empty one above a root. The screen setters convert
 * into the parent's space and store local fields, so ancestors should have their layout before
 * them.
 */
#include "platform/core/RectTransform.h"

#include "platform/core/Object.h"

#include <algorithm>

namespace ws {

void RectTransform::CopyLayoutFrom(const RectTransform& other) {
    anchorMin = other.anchorMin;
    anchorMax = other.anchorMax;
    pivot = other.pivot;
    sizeDelta = other.sizeDelta;
    anchoredPosition = other.anchoredPosition;
    localZ = other.localZ;
    localScale = other.localScale;
    localRotation = other.localRotation;
}

const RectTransform* RectTransform::ParentTransform() const {
    const Object* parent = owner->GetParent();
    return parent ? &parent->Transform() : nullptr;
}

// A root's parent rectangle is empty and sits at the screen origin.
Rect RectTransform::ParentRect() const {
    const RectTransform* parent = ParentTransform();
    return parent ? parent->GetLocalRect() : Rect{};
}

// With a parent 800 wide, anchors at 0.25 and 0.75 and a sizeDelta of 20, the width is 400 + 20 =
// 420. For a root the span is zero and sizeDelta is the size.
Vec2 RectTransform::GetSize() const {
    const Rect parent = ParentRect();
    return Vec2{parent.w * (anchorMax.x - anchorMin.x), parent.h * (anchorMax.y - anchorMin.y)} + sizeDelta;
}

void RectTransform::SetSize(Vec2 size) {
    const Rect parent = ParentRect();
    sizeDelta = size - Vec2{parent.w * (anchorMax.x - anchorMin.x), parent.h * (anchorMax.y - anchorMin.y)};
}

// The pivot is the origin: a width of 200 with pivot 0.25 runs from -50 to 150.
Rect RectTransform::GetLocalRect() const {
    const Vec2 size = GetSize();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// A parent 800 wide with a centred pivot spans -400 to 400. Anchors at 0.25 and 0.75 give -200 and
// 200, a pivot of 0.5 picks 0 between them, and an anchoredPosition of 30 makes the result 30.
Vec3 RectTransform::GetLocalPosition() const {
    const Rect parent = ParentRect();
    const Vec2 anchorLow = Lerp(parent.Min(), parent.Max(), anchorMin);
    const Vec2 anchorHigh = Lerp(parent.Min(), parent.Max(), anchorMax);
    const Vec2 reference = Lerp(anchorLow, anchorHigh, pivot);
    const Vec2 p = reference + anchoredPosition;
    return {p.x, p.y, localZ};
}

// Shifts anchoredPosition by the difference, so the anchor reference cancels out and need not be
// computed again.
void RectTransform::SetLocalPosition(Vec3 position) {
    const Vec3 current = GetLocalPosition();
    anchoredPosition = anchoredPosition + (position.XY() - current.XY());
    localZ = position.z;
}

Affine2D RectTransform::LocalToParent() const {
    return Affine2D::Compose(GetLocalPosition().XY(), localRotation, {localScale.x, localScale.y});
}

Affine2D RectTransform::LocalToWorld() const {
    Affine2D m = LocalToParent();
    // Each ancestor multiplies from the left, so the object's own transform is applied first.
    for (const Object* p = owner->GetParent(); p; p = p->GetParent())
        m = p->Transform().LocalToParent() * m;
    return m;
}

// The pivot is the local origin, so mapping (0, 0) finds it. The z value is the object's own
// localZ, not a sum over ancestors.
Vec3 RectTransform::GetPosition() const {
    const Vec2 p = LocalToWorld().Apply({0, 0});
    return {p.x, p.y, localZ};
}

void RectTransform::SetPosition(Vec3 position) {
    const RectTransform* parent = ParentTransform();
    const Vec2 local = parent ? parent->LocalToWorld().Inverse().Apply(position.XY()) : position.XY();
    SetLocalPosition({local.x, local.y, position.z});
}

// The sum is not wrapped: three nested turns of 150 degrees read as 450.
float RectTransform::GetRotation() const {
    float degrees = localRotation;
    for (const Object* p = owner->GetParent(); p; p = p->GetParent())
        degrees += p->Transform().localRotation;
    return degrees;
}

void RectTransform::SetRotation(float degrees) {
    const RectTransform* parent = ParentTransform();
    localRotation = degrees - (parent ? parent->GetRotation() : 0.0f);
}

Vec3 RectTransform::GetLossyScale() const {
    Vec3 scale = localScale;
    for (const Object* p = owner->GetParent(); p; p = p->GetParent()) {
        const Vec3& s = p->Transform().localScale;
        scale = {scale.x * s.x, scale.y * s.y, scale.z * s.z};
    }
    return scale;
}

void RectTransform::GetWorldCorners(Vec2 out[4]) const {
    const Rect r = GetLocalRect();
    const Affine2D m = LocalToWorld();
    out[0] = m.Apply({r.x, r.y});
    out[1] = m.Apply({r.x, r.y + r.h});
    out[2] = m.Apply({r.x + r.w, r.y + r.h});
    out[3] = m.Apply({r.x + r.w, r.y});
}

// A square of side 100 turned by 45 degrees gives bounds about 141 wide.
Rect RectTransform::GetScreenRect() const {
    Vec2 corners[4];
    GetWorldCorners(corners);
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

} // namespace ws
