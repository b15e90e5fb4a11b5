#pragma once

#include "platform/core/Math.h"

namespace ws {

class Object;

// The frame of a screen object: where it sits in its parent's rectangle and
// how big it is. Anchors are fractions of the parent's rectangle; with both
// anchors equal the size is `sizeDelta`, otherwise the rectangle stretches
// between the anchor points and `sizeDelta` is added to that span. The pivot
// is the point of the own rectangle (as fractions) that `anchoredPosition`
// places and that rotation and scale turn about.
//
// Local units are the parent's; a layer's root turns design units into
// screen pixels with its scale, so every position read with GetPosition() is
// in screen pixels (origin bottom-left, y up).
class RectTransform {
public:
    explicit RectTransform(Object& ownerObject) : owner(&ownerObject) {}
    RectTransform(const RectTransform&) = delete;
    RectTransform& operator=(const RectTransform&) = delete;

    // Copies the layout fields, not the owner.
    void CopyLayoutFrom(const RectTransform& other);

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 sizeDelta{100, 100};
    Vec2 anchoredPosition{};
    float localZ = 0;
    Vec3 localScale{1, 1, 1};
    float localRotation = 0; // degrees, counter-clockwise about the screen normal

    void SetAnchors(Vec2 both) { anchorMin = anchorMax = both; }

    // Size of the own rectangle in local units.
    Vec2 GetSize() const;
    // Sets the size, keeping the anchors: with stretched anchors this adjusts sizeDelta.
    void SetSize(Vec2 size);
    // The own rectangle in local units, relative to the pivot.
    Rect GetLocalRect() const;

    // Position of the pivot relative to the parent's pivot, in parent units.
    Vec3 GetLocalPosition() const;
    void SetLocalPosition(Vec3 position);

    // Maps own local units to the parent's, and to screen pixels.
    Affine2D LocalToParent() const;
    Affine2D LocalToWorld() const;

    // Position of the pivot in screen pixels.
    Vec3 GetPosition() const;
    void SetPosition(Vec3 position);
    // Rotation in degrees relative to the screen.
    float GetRotation() const;
    void SetRotation(float degrees);
    // Scale relative to the screen (product of all scales up the chain).
    Vec3 GetLossyScale() const;

    // Axis-aligned bounds of the rectangle's four corners, in screen pixels.
    Rect GetScreenRect() const;
    // The corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vec2 out[4]) const;

private:
    const RectTransform* ParentTransform() const;
    Rect ParentRect() const;

    Object* owner;
};

} // namespace ws
