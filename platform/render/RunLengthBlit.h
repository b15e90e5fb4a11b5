#pragma once

#include "platform/render/RunLengthPicture.h"

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace ws {

// Draws run-length pictures unscaled onto a 32-bit surface, with exactly
// the pixels SDL_BlitSurface gives for the picture's expanded pixels with
// the same blend mode and colour and alpha modulation (what SDL's software
// renderer does for a texture copied unscaled). An opaque picture copied
// unmodulated is filled run by run, each run's colour converted once;
// anything else is expanded a few rows at a time and blitted by SDL.
class RunLengthBlitter {
public:
    RunLengthBlitter() = default;
    ~RunLengthBlitter();
    RunLengthBlitter(const RunLengthBlitter&) = delete;
    RunLengthBlitter& operator=(const RunLengthBlitter&) = delete;

    // Draws `picture` with its top-left corner at (x, y) of `target`, only
    // inside `clip` (target pixels; null for all of it), modulated by
    // `tint`. False when the target is not one it can draw on (not 32-bit,
    // or cannot be locked).
    bool Draw(const RunLengthPicture& picture, SDL_Surface* target, int x, int y, const SDL_Rect* clip,
              SDL_BlendMode blend, SDL_Color tint = {255, 255, 255, 255});

private:
    // How SDL copies a pixel of one 32-bit format onto another: each
    // channel moved from its place to its place, alpha kept or dropped,
    // and the bits outside the channels set to `fill` or, where `keep`
    // has them, left as the target had them. Found once for each pair of
    // formats, and used only where SDL was seen to do exactly that.
    struct ColourCopy {
        std::uint32_t from = 0;
        std::uint32_t to = 0;
        bool exact = false;
        int shiftIn[4] = {};
        int shiftOut[4] = {};
        bool channelOut[4] = {};
        std::uint32_t fill = 0;
        std::uint32_t keep = 0;
        // The pixel's channels and fill, without the bits kept.
        std::uint32_t Convert(std::uint32_t pixel) const;
    };
    const ColourCopy& CopyBetween(std::uint32_t from, std::uint32_t to);
    bool Fill(const RunLengthPicture& picture, SDL_Surface* target, const SDL_Rect& from, const SDL_Rect& to,
              const ColourCopy& copy);
    bool BlitBySdl(const RunLengthPicture& picture, SDL_Surface* target, const SDL_Rect& from,
                   const SDL_Rect& to, SDL_BlendMode blend, SDL_Color tint);

    std::vector<ColourCopy> copies;
    // A few expanded rows at a time, for SDL to blit.
    SDL_Surface* scratch = nullptr;
};

} // namespace ws
