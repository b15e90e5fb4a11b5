/*
 * Measures what a scene draws and fails the running test for each object that is cut off or too
 * small, unless a known shortfall allows the size. Check walks the drawn objects, turns screen
 * pixels into CSS pixels with the shape's ratio and passes each size to its `note` helper, which
 * asks IsKnown before failing. The smallest sizes stay in the checker from one Check to the next,
 * so Report sums up all the calls before it. Bounds, ratio and layout class come from the stored
 * shape, so the engine must stand at that size when Check runs.
 */
#include "ShapeChecker.h"

#include "Grabble/Scripts/DragAndDropCell.h"
#include "Grabble/Scripts/DragAndDropItem.h"
#include "platform/app/SceneQuery.h"
#include "platform/core/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace shapes {
namespace {

// Pictures that wait off the screen or leave it by design: the ones that
// rise at the harbour's end, the ship that sails in, the plane that flies
// off, and the backgrounds, which cover the screen. (Where the ship comes to
// rest is checked with the endings.)
bool WaitsOffScreen(const ws::Object& object) {
    // This lifts only the bounds test in Check; sizes are still measured. The names must match
    // exactly, except that "Splash" may stand anywhere, as in "LeftSplash1Image".
    const std::string& name = object.GetName();
    return name == "Background" || name == "WavesImage" || name == "SealImage" || name == "ShipImage" ||
           name == "PlaneImage" || name.find("Splash") != std::string::npos;
}

// One pixel of rounding is forgiven at each edge: an outer span of 0 to 100 still holds an inner
// one of -1 to 101.
bool Contains(const ws::Rect& outer, const ws::Rect& inner) {
    return inner.x >= outer.x - 1 && inner.y >= outer.y - 1 && inner.x + inner.w <= outer.x + outer.w + 1 &&
           inner.y + inner.h <= outer.y + outer.h + 1;
}

// A drop-only cell that lies within a drop-only sibling (a tile placed on the
// build area, inside the area's drop cell): a drop anywhere over the larger
// one lands, so the finger aims at that one, not at this.
bool InsideLargerDropCell(const ws::Object& object) {
    const ws::Object* parent = object.GetParent();
    if (!parent)
        return false;
    const ws::Rect r = object.Transform().GetScreenRect();
    // The object is among its parent's children and its rectangle contains itself, so it must be
    // skipped by address. Inactive siblings do not count.
    for (std::size_t i = 0; i < parent->GetChildCount(); ++i) {
        const ws::Object* sibling = parent->GetChild(i);
        const auto* cell = sibling->GetComponent<DragAndDropCell>();
        if (sibling != &object && sibling->IsActive() && cell &&
            cell->cellType == DragAndDropCell::CellType::DropOnly &&
            Contains(sibling->Transform().GetScreenRect(), r))
            return true;
    }
    return false;
}

// The search starts at the object itself, so a text whose own object passes the test counts too.
bool HasAncestor(const ws::Object& object, bool (*test)(const ws::Object&)) {
    for (const ws::Object* o = &object; o; o = o->GetParent())
        if (test(*o))
            return true;
    return false;
}

} // namespace

const char* KindName(Kind kind) {
    switch (kind) {
    case Kind::Target:
        return "target";
    case Kind::DraggedTile:
        return "dragged tile";
    case Kind::Word:
        return "word";
    case Kind::Label:
        return "label";
    }
    return "";
}

bool ShapeChecker::IsKnown(int screen, Kind kind, const std::string& path) const {
    const ws::LayoutClass layout = ClassOf(shape);
    // An entry matches any path that contains its part, so one entry can cover a whole branch of
    // the scene.
    return std::any_of(known.begin(), known.end(), [&](const Shortfall& s) {
        return s.layout == layout && (s.screen < 0 || s.screen == screen) && s.kind == kind &&
               path.find(s.pathPart) != std::string::npos;
    });
}

void ShapeChecker::Check(ws::Engine& engine, const std::string& where) {
    const int screen = engine.CurrentScreen();
    const float ratio = static_cast<float>(shape.ratio);
    const float slack = 1.0f;
    // Sizes are recorded before they are judged, so an allowed shortfall still shows in `smallest`
    // but stays out of `smallestDesigned`. The 0.05 absorbs rounding: against a minimum of 10,
    // 9.96 passes and 9.94 fails.
    const auto note = [&](Kind kind, float size, float minimum, const ws::Object& object) {
        const std::string path = ws::SceneQuery::PathOf(object);
        const bool allowed = IsKnown(screen, kind, path);
        Smallest& s = smallest[static_cast<int>(kind)];
        if (size < s.size)
            s = {size, where + ": " + path};
        Smallest& designed = smallestDesigned[static_cast<int>(kind)];
        if (!allowed && size < designed.size)
            designed = {size, where + ": " + path};
        if (size + 0.05f < minimum && !allowed)
            ADD_FAILURE() << where << ": " << KindName(kind) << " " << path << " is " << size
                          << " CSS px, under " << minimum;
    };
    ws::VisitDrawnObjects(engine.GetScene(), [&](ws::Layer&, ws::Object& object) {
        const ws::Rect r = object.Transform().GetScreenRect();
        // Objects without a parent are exempt from the bounds, which are in screen pixels, not CSS
        // pixels.
        if (!WaitsOffScreen(object) && object.GetParent()) {
            EXPECT_TRUE(r.x >= -slack && r.y >= -slack &&
                        r.x + r.w <= static_cast<float>(shape.width) + slack &&
                        r.y + r.h <= static_cast<float>(shape.height) + slack)
                << where << ": " << ws::SceneQuery::PathOf(object) << " is cut off at " << r.x << "," << r.y
                << " " << r.w << "x" << r.h;
        }
        // The shorter side decides: 88 by 60 pixels at ratio 2 counts as 30.
        const float side = std::min(r.w, r.h) / ratio;
        if (const auto* button = object.GetComponent<ws::Button>(); button && button->IsActiveAndEnabled())
            note(Kind::Target, side, MinTarget, object);
        // An item in a drop-only cell cannot be taken out of it.
        if (const auto* item = object.GetComponent<DragAndDropItem>();
            item && !(item->GetCell() && item->GetCell()->cellType == DragAndDropCell::CellType::DropOnly))
            note(Kind::DraggedTile, side, MinDraggedTile, object);
        // A cell that takes drops is a target for the finger, so it must reach the same minimum as
        // a button.
        if (const auto* cell = object.GetComponent<DragAndDropCell>();
            cell && cell->cellType != DragAndDropCell::CellType::DragOnly && !InsideLargerDropCell(object))
            note(Kind::Target, side, MinTarget, object);
        const auto* text = object.GetComponent<ws::Text>();
        if (text && !text->text.empty()) {
            // The prefix test accepts "Window3" but not a name with "Window" further in.
            const bool word = HasAncestor(object, [](const ws::Object& o) {
                const std::string& n = o.GetName();
                return o.GetComponent<DragAndDropItem>() != nullptr || n.rfind("Window", 0) == 0 ||
                       n == "CorrectArea";
            });
            const float em = ws::SceneQuery::FontPixels(*text) / ratio;
            note(word ? Kind::Word : Kind::Label, em, word ? MinWord : MinLabel, object);
        }
    });
}

void ShapeChecker::Report() const {
    std::printf("%s (%s):", NameOf(shape).c_str(), ws::LayoutClassName(ClassOf(shape)));
    for (int k = 0; k < KindCount; ++k)
        std::printf(" smallest %s %.1f (%s);", KindName(static_cast<Kind>(k)),
                    static_cast<double>(smallest[k].size), smallest[k].what.c_str());
    std::printf("\n  outside the listed shortfalls:");
    for (int k = 0; k < KindCount; ++k) {
        // An empty path means nothing of this kind was noted outside the known shortfalls, and the
        // size is still its huge starting value.
        if (smallestDesigned[k].what.empty())
            std::printf(" no %s;", KindName(static_cast<Kind>(k)));
        else
            std::printf(" smallest %s %.1f (%s);", KindName(static_cast<Kind>(k)),
                        static_cast<double>(smallestDesigned[k].size), smallestDesigned[k].what.c_str());
    }
    std::printf("\n");
}

} // namespace shapes
