/*
 * Draws a run-length picture onto a surface after cutting it to the target and the clip. Draw
 * picks the way: Fill writes whole runs itself, while BlitBySdl expands bands of rows into a
 * scratch surface for SDL. Fill is taken only when CopyBetween has found, by trial blits, a
 * conversion that matches SDL's bit for bit; the finding is kept for each pair of formats. The
 * scratch surface and the findings are shared between calls, so one blitter must not draw on two
 * threads at once.
 */
#include "platform/render/RunLengthBlit.h"

#include <algorithm>
#include <iterator>

namespace ws {

namespace {

// About this many pixels are expanded for each of SDL's blits: few enough
// to stay in the processor's cache, enough to make its cost per call small.
constexpr int ScratchPixels = 1 << 14;

bool Is32Bit(std::uint32_t format) {
    return !SDL_ISPIXELFORMAT_FOURCC(format) && SDL_BYTESPERPIXEL(format) == 4;
}

} // namespace

RunLengthBlitter::~RunLengthBlitter() {
    if (scratch)
        SDL_FreeSurface(scratch);
}

bool RunLengthBlitter::Draw(const RunLengthPicture& picture, SDL_Surface* target, int x, int y,
                            const SDL_Rect* clip, SDL_BlendMode blend, SDL_Color tint) {
    if (!target || !target->format || target->format->BytesPerPixel != 4 || !Is32Bit(picture.Format()))
        return false;
    SDL_Rect to{x, y, picture.Width(), picture.Height()};
    const SDL_Rect whole{0, 0, target->w, target->h};
    SDL_Rect allowed = whole;
    // Nothing to draw counts as success; false is kept for a target or format that cannot be
    // drawn.
    if (clip && !SDL_IntersectRect(clip, &whole, &allowed))
        return true;
    if (!SDL_IntersectRect(&to, &allowed, &to))
        return true;
    // The same rectangle in the picture's own columns and rows: a picture 100 wide at x = -10 has
    // to.x 0 and width 90, so from.x is 10.
    const SDL_Rect from{to.x - x, to.y - y, to.w, to.h};
    const bool plain = tint.r == 255 && tint.g == 255 && tint.b == 255 && tint.a == 255;
    if (plain && picture.Opaque() && blend == SDL_BLENDMODE_NONE) {
        const ColourCopy& copy = CopyBetween(picture.Format(), target->format->format);
        if (copy.exact)
            return Fill(picture, target, from, to, copy);
    }
    return BlitBySdl(picture, target, from, to, blend, tint);
}

// Moves each 8-bit channel on its own. From ARGB8888 to ABGR8888, 0xFF112233 has 0x11 taken from
// bit 16 to bit 0 and 0x33 from bit 0 to bit 16, giving 0xFF332211.
std::uint32_t RunLengthBlitter::ColourCopy::Convert(std::uint32_t pixel) const {
    std::uint32_t out = fill;
    for (int channel = 0; channel < 4; ++channel) {
        if (channelOut[channel])
            out |= ((pixel >> shiftIn[channel]) & 0xFFu) << shiftOut[channel];
    }
    return out;
}

const RunLengthBlitter::ColourCopy& RunLengthBlitter::CopyBetween(std::uint32_t from, std::uint32_t to) {
    for (const ColourCopy& known : copies) {
        if (known.from == from && known.to == to)
            return known;
    }
    // Added before the trial, so a pair that fails is remembered as not exact and goes to SDL from
    // then on. The returned reference holds only until another pair is added, since the vector may
    // move its elements.
    ColourCopy& copy = copies.emplace_back();
    copy.from = from;
    copy.to = to;
    SDL_PixelFormat* in = Is32Bit(from) ? SDL_AllocFormat(from) : nullptr;
    SDL_PixelFormat* out = Is32Bit(to) ? SDL_AllocFormat(to) : nullptr;
    const auto shifts = [](const SDL_PixelFormat& format, int* shift, bool* present) {
        const Uint32 masks[] = {format.Rmask, format.Gmask, format.Bmask, format.Amask};
        const Uint8 places[] = {format.Rshift, format.Gshift, format.Bshift, format.Ashift};
        bool eightBits = true;
        for (int channel = 0; channel < 4; ++channel) {
            shift[channel] = places[channel];
            if (present)
                present[channel] = masks[channel] != 0;
            // Convert moves whole bytes, so a format with 10-bit or 5-bit channels is refused; a
            // missing alpha channel passes.
            eightBits = eightBits && (masks[channel] == 0 || masks[channel] >> places[channel] == 0xFFu);
        }
        return eightBits && format.Rmask != 0 && format.Gmask != 0 && format.Bmask != 0;
    };
    bool inChannels[4] = {};
    if (in && out && shifts(*in, copy.shiftIn, inChannels) && shifts(*out, copy.shiftOut, copy.channelOut) &&
        inChannels[3]) {
        // What SDL makes of a few pixels tells the bits outside the
        // channels, and whether it copies the way Convert does at all.
        constexpr std::uint32_t Channels[] = {0x123456u, 0xFEDCBAu, 0x00FF80u, 0xFFFFFFu, 0x000000u};
        constexpr int Count = static_cast<int>(std::size(Channels));
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormat(0, Count, 1, 32, from);
        SDL_Surface* destination = SDL_CreateRGBSurfaceWithFormat(0, Count, 1, 32, to);
        // A surface with alpha blends by default, which would mix the background into the result.
        if (source && destination && SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE) == 0) {
            auto* pixels = static_cast<std::uint32_t*>(source->pixels);
            for (int i = 0; i < Count; ++i)
                pixels[i] =
                    SDL_MapRGBA(in, static_cast<Uint8>(Channels[i] >> 16),
                                static_cast<Uint8>(Channels[i] >> 8), static_cast<Uint8>(Channels[i]), 255);
            const std::uint32_t channelBits = out->Rmask | out->Gmask | out->Bmask | out->Amask;
            // Onto two backgrounds, to tell the bits SDL sets from those it keeps.
            constexpr std::uint32_t Backgrounds[] = {0xA5A5A5A5u, 0x5A5A5A5Au};
            std::uint32_t outside[2] = {};
            bool copied = true;
            for (int b = 0; b < 2 && copied; ++b) {
                SDL_FillRect(destination, nullptr, Backgrounds[b]);
                copied = SDL_BlitSurface(source, nullptr, destination, nullptr) == 0;
                outside[b] = static_cast<const std::uint32_t*>(destination->pixels)[0] & ~channelBits;
            }
            if (copied) {
                // The backgrounds are complements, so a bit that differs afterwards was left
                // alone. For a target with an unused top byte, 0xFF there both times gives keep 0
                // and fill 0xFF000000; 0xA5 and then 0x5A give keep 0xFF000000 and fill 0.
                copy.keep = (outside[0] ^ outside[1]) & ~channelBits;
                copy.fill = outside[0] & ~copy.keep;
                const std::uint32_t background = Backgrounds[1];
                const auto* got = static_cast<const std::uint32_t*>(destination->pixels);
                copy.exact =
                    copy.keep == 0 || copy.keep == (~channelBits & (Backgrounds[0] ^ Backgrounds[1]));
                // The destination still holds the blit onto the second background, so the
                // prediction starts from that one.
                for (int i = 0; i < Count; ++i)
                    copy.exact = copy.exact && got[i] == ((background & copy.keep) | copy.Convert(pixels[i]));
            }
        }
        if (source)
            SDL_FreeSurface(source);
        if (destination)
            SDL_FreeSurface(destination);
    }
    if (in)
        SDL_FreeFormat(in);
    if (out)
        SDL_FreeFormat(out);
    return copy;
}

// Needs `from` inside the picture and `to` inside the target, as Draw cuts them: the walk over a
// row's runs has no end check and relies on their lengths adding up to the picture's width.
bool RunLengthBlitter::Fill(const RunLengthPicture& picture, SDL_Surface* target, const SDL_Rect& from,
                            const SDL_Rect& to, const ColourCopy& copy) {
    const bool lock = SDL_MUSTLOCK(target);
    if (lock && SDL_LockSurface(target) != 0)
        return false;
    for (int row = 0; row < to.h; ++row) {
        auto* pixel = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(target->pixels) +
                                                       static_cast<std::size_t>(target->pitch) *
                                                           static_cast<std::size_t>(to.y + row)) +
                      to.x;
        const RunLengthPicture::Run* run = picture.RowBegin(from.y + row);
        // Skips to the run holding the first column drawn.
        int runStart = 0;
        while (runStart + static_cast<int>(run->length) <= from.x) {
            runStart += static_cast<int>(run->length);
            ++run;
        }
        // With runs of 5 and 10 and from.x 7, the walk stops at the second run with runStart 5, so
        // 2 of its pixels are skipped and at most 8 taken.
        int skip = from.x - runStart;
        for (int left = to.w; left > 0; ++run) {
            const int take = std::min(left, static_cast<int>(run->length) - skip);
            const std::uint32_t colour = copy.Convert(run->pixel);
            if (copy.keep == 0) {
                std::fill_n(pixel, take, colour);
            } else {
                for (int i = 0; i < take; ++i)
                    pixel[i] = (pixel[i] & copy.keep) | colour;
            }
            pixel += take;
            left -= take;
            skip = 0;
        }
    }
    if (lock)
        SDL_UnlockSurface(target);
    return true;
}

bool RunLengthBlitter::BlitBySdl(const RunLengthPicture& picture, SDL_Surface* target, const SDL_Rect& from,
                                 const SDL_Rect& to, SDL_BlendMode blend, SDL_Color tint) {
    // A width of 2048 gives bands of up to 8 rows; wider than 16384 the division gives 0, raised
    // to 1.
    const int rows = std::clamp(ScratchPixels / std::max(1, to.w), 1, to.h);
    if (!scratch || scratch->format->format != picture.Format() || scratch->w < to.w || scratch->h < rows) {
        const bool same = scratch && scratch->format->format == picture.Format();
        // Within one format each side grows to the larger of old and new, so pictures of different
        // shapes do not make the surface anew in turn.
        const int width = std::max(to.w, same ? scratch->w : 0);
        const int height = std::max(rows, same ? scratch->h : 0);
        if (scratch)
            SDL_FreeSurface(scratch);
        scratch = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, picture.Format());
        if (!scratch)
            return false;
    }
    // Set on each call, as the surface still carries the blend mode and tint of the draw before.
    if (SDL_SetSurfaceBlendMode(scratch, blend) != 0 ||
        SDL_SetSurfaceColorMod(scratch, tint.r, tint.g, tint.b) != 0 ||
        SDL_SetSurfaceAlphaMod(scratch, tint.a) != 0)
        return false;
    const std::size_t pitch = static_cast<std::size_t>(scratch->pitch) / 4;
    for (int top = 0; top < to.h; top += rows) {
        const int count = std::min(rows, to.h - top);
        picture.Expand(from.x, from.y + top, to.w, count, static_cast<std::uint32_t*>(scratch->pixels),
                       pitch);
        SDL_Rect source{0, 0, to.w, count};
        SDL_Rect destination{to.x, to.y + top, to.w, count};
        // Both already cut to the target and the clip.
        if (SDL_LowerBlit(scratch, &source, target, &destination) != 0)
            return false;
    }
    return true;
}

} // namespace ws
