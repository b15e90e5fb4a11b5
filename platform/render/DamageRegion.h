#pragma once

#include <SDL.h>

#include <vector>

namespace ws {

// The parts of an output that a frame must draw again: a few rectangles in
// output pixels, merged where they meet, kept inside the output. When they
// would be many, or cover most of the output, the whole output is damaged
// (drawing it whole is then cheaper than drawing it piece by piece).
// Use: Reset, Add the changed bounds, Merge, HoldWhole what must be drawn
// whole until nothing grows, Finish.
class DamageRegion {
public:
    // Rectangles nearer than this are drawn as one.
    static constexpr int MergeGap = 16;
    static constexpr std::size_t MaxRects = 8;
    // Damage over this share of the output is drawn as the whole output.
    static constexpr double WholeShare = 0.6;

    void Reset(int outputWidth, int outputHeight);
    void Add(SDL_Rect rect);
    void AddWhole() { whole = true; }

    // Makes a rectangle that meets `bounds` hold all of it (within the
    // output), for what cannot be drawn in part; true when that grew one.
    bool HoldWhole(SDL_Rect bounds);

    bool IsEmpty() const { return !whole && rects.empty(); }
    // After Finish: true when the whole output is to be drawn.
    bool IsWhole() const { return whole; }
    // Merges the rectangles that meet or nearly meet.
    void Merge();
    // Decides between the rectangles and the whole output.
    void Finish();
    const std::vector<SDL_Rect>& Rects() const { return rects; }

private:
    SDL_Rect InOutput(SDL_Rect rect) const;

    int width = 0;
    int height = 0;
    bool whole = false;
    std::vector<SDL_Rect> rects;
};

} // namespace ws
