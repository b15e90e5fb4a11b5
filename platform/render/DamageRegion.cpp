/*
 * Collects changed rectangles, clips them to the output and reduces them to a short list or to the
 * decision to draw everything. Add only clips and stores; overlaps are resolved in Merge, which
 * HoldWhole and Finish also call. Once the whole output is marked, later rectangles are ignored
 * until Reset.
 */
#include "platform/render/DamageRegion.h"

#include <algorithm>

namespace ws {
namespace {

// Both axes must be close. With a gap of 16, a rectangle ending at x = 10 is near one starting at
// 25 (9 < 10) but not one starting at 26.
bool Near(const SDL_Rect& a, const SDL_Rect& b, int gap) {
    return a.x - gap < b.x + b.w && b.x - gap < a.x + a.w && a.y - gap < b.y + b.h && b.y - gap < a.y + a.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    const int left = std::min(a.x, b.x);
    const int top = std::min(a.y, b.y);
    const int right = std::max(a.x + a.w, b.x + b.w);
    const int bottom = std::max(a.y + a.h, b.y + b.h);
    return {left, top, right - left, bottom - top};
}

} // namespace

void DamageRegion::Reset(int outputWidth, int outputHeight) {
    width = outputWidth;
    height = outputHeight;
    whole = false;
    rects.clear();
}

SDL_Rect DamageRegion::InOutput(SDL_Rect rect) const {
    const int left = std::max(0, rect.x);
    const int top = std::max(0, rect.y);
    const int right = std::min(width, rect.x + rect.w);
    const int bottom = std::min(height, rect.y + rect.h);
    // A width of zero is how callers recognise a rectangle that is empty or lies outside.
    if (right <= left || bottom <= top)
        return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

void DamageRegion::Add(SDL_Rect rect) {
    if (whole)
        return;
    const SDL_Rect inside = InOutput(rect);
    if (inside.w > 0)
        rects.push_back(inside);
}

bool DamageRegion::HoldWhole(SDL_Rect bounds) {
    const SDL_Rect inside = InOutput(bounds);
    if (whole || inside.w <= 0)
        return false;
    bool grew = false;
    for (SDL_Rect& rect : rects) {
        if (!SDL_HasIntersection(&rect, &inside))
            continue;
        const SDL_Rect both = Union(rect, inside);
        if (both.x != rect.x || both.y != rect.y || both.w != rect.w || both.h != rect.h) {
            rect = both;
            grew = true;
        }
    }
    // A grown rectangle may now meet others, or bounds that were checked earlier, which is why the
    // caller has to repeat its round while this returns true.
    if (grew)
        Merge();
    return grew;
}

void DamageRegion::Merge() {
    // The scan restarts after every union, because the larger rectangle may reach one already
    // passed over. Each union removes a rectangle, so the loop ends.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (Near(rects[i], rects[j], MergeGap)) {
                    rects[i] = Union(rects[i], rects[j]);
                    rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
            }
        }
    }
}

void DamageRegion::Finish() {
    if (whole) {
        rects.clear();
        return;
    }
    Merge();
    // The bounding box replaces the list before the area is measured, so many small scattered
    // changes can still end as the whole output.
    if (rects.size() > MaxRects) {
        SDL_Rect all = rects.front();
        for (const SDL_Rect& rect : rects)
            all = Union(all, rect);
        rects.assign(1, all);
    }
    // Merged rectangles do not overlap, so their areas add up.
    double area = 0;
    for (const SDL_Rect& rect : rects)
        area += static_cast<double>(rect.w) * rect.h;
    // On a 1000 x 500 output the limit is 300000 pixels: one 700 x 500 rectangle exceeds it, one
    // 500 x 500 does not.
    if (area > WholeShare * static_cast<double>(width) * height) {
        whole = true;
        rects.clear();
    }
}

} // namespace ws
