/*
 * Tests pictures stored as runs of equal pixels, using SDL surfaces as the reference. FlatPicture
 * paints a source surface, RunsOf turns it into a RunLengthPicture, and Pixels flattens a surface
 * so that results can be compared whole. The tests cover the way back from runs to pixels, the
 * refusal of run tables that do not fit the picture's size, and drawing: each picture is blitted
 * by SDL onto one target and by RunLengthBlitter onto an identical one, and the two must match
 * exactly.
 */
#include "platform/render/RunLengthPicture.h"
#include "platform/render/RunLengthBlit.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace ws {
namespace {

// A small flat picture like our art: a vertical gradient of sky, a hill
// whose edge moves across the rows, a sun of one colour, and (unless
// opaque) a soft edge of partial alpha and a transparent corner.
SDL_Surface* FlatPicture(std::uint32_t format, bool opaque, int width = 37, int height = 23) {
    // The caller owns the surface and frees it.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    for (int y = 0; y < height; ++y) {
        // The pitch is in bytes, so the row is found on a byte pointer before the cast to pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < width; ++x) {
            // Red reaches 40 + 7 * 22 = 194 in the last of the default 23 rows; from row 31 on it
            // would wrap past 255.
            Uint8 r = static_cast<Uint8>(40 + 7 * y), g = static_cast<Uint8>(90 + 3 * y), b = 230, a = 255;
            // The hill is 3 pixels wide in row 0 (x from 34) and 14 in row 22 (x from 23), so run
            // lengths change down the picture.
            if (x > width - 4 - y / 2) {
                r = 30, g = 160, b = 40;
            } else if (x >= 5 && x < 11 && y >= 3 && y < 8) {
                r = 250, g = 220, b = 40;
            }
            // Alpha 0, 80, 160 and 240 in columns 0 to 3: four runs of one pixel each.
            if (!opaque && x < 4)
                a = static_cast<Uint8>(x * 80);
            // Only alpha is cleared. The colour stays in the pixel, so expanding must bring it
            // back even where nothing shows.
            if (!opaque && y > height - 4 && x < 9)
                a = 0;
            row[x] = SDL_MapRGBA(surface->format, r, g, b, a);
        }
    }
    return surface;
}

RunLengthPicture RunsOf(const SDL_Surface* surface) {
    return RunLengthPicture::FromPixels(surface->pixels, surface->pitch, surface->w, surface->h,
                                        surface->format->format, surface->format->Amask);
}

// Copies w pixels a row and leaves out any padding, so surfaces of different pitch can be
// compared. Whole 32-bit values are taken, including the byte a format without alpha does not use.
std::vector<Uint32> Pixels(const SDL_Surface* surface) {
    std::vector<Uint32> pixels;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    return pixels;
}

TEST(RunLengthPictureTest, ExpandsToThePixelsItWasMadeFromInFewRuns) {
    SDL_Surface* source = FlatPicture(SDL_PIXELFORMAT_ABGR8888, false);
    const RunLengthPicture picture = RunsOf(source);
    EXPECT_EQ(37, picture.Width());
    EXPECT_EQ(23, picture.Height());
    EXPECT_FALSE(picture.Opaque());
    // At most six runs a row (alpha edge four, sky, sun, sky, hill).
    EXPECT_LE(picture.RunCount(), 23u * 8u);
    // Half of the 37 * 23 * 4 = 3404 bytes of plain pixels. The rows through the sun, 3 to 7, need
    // the most runs, eight each.
    EXPECT_LT(picture.Bytes(), 37u * 23u * 4u / 2u);

    std::vector<Uint32> whole(37 * 23);
    picture.Expand(0, 0, 37, 23, whole.data(), 37);
    EXPECT_EQ(Pixels(source), whole);
    // A part, starting inside a run and ending inside another.
    std::vector<Uint32> part(9 * 4);
    // Column 6 is inside the sun (columns 5 to 10) and column 14 in the sky after it. Row 8 is
    // past the sun, so there the part is cut from a single run. The last argument is the output's
    // row length in pixels.
    picture.Expand(6, 5, 9, 4, part.data(), 9);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            EXPECT_EQ(whole[static_cast<std::size_t>((5 + y) * 37 + 6 + x)],
                      part[static_cast<std::size_t>(y * 9 + x)]);

    SDL_FreeSurface(source);
    SDL_Surface* opaque = FlatPicture(SDL_PIXELFORMAT_ARGB8888, true);
    // ARGB8888 has an alpha channel, so being opaque follows from the pixels' alpha and not from
    // the format.
    EXPECT_TRUE(RunsOf(opaque).Opaque());
    SDL_FreeSurface(opaque);
}

TEST(RunLengthPictureTest, RunsThatDoNotMakeThePictureAreRefused) {
    using Run = RunLengthPicture::Run;
    struct Case {
        const char* what;
        std::vector<std::uint32_t> rowStarts;
        std::vector<Run> runs;
        bool made;
    };
    // The pictures are 4 x 2. Row r owns the runs from rowStarts[r] up to rowStarts[r + 1], so two
    // rows need three entries, and the lengths in each row must add up to 4. In the first case row
    // 1 has runs 1 and 2, 1 + 3 = 4. The empty run is refused although its row still adds up to 4.
    const Case cases[] = {
        {"two rows of 4", {0, 1, 3}, {{4, 0xFF000000u}, {1, 0xFF0000FFu}, {3, 0xFF00FF00u}}, true},
        {"a row too short", {0, 1, 2}, {{4, 0xFF000000u}, {3, 0xFF00FF00u}}, false},
        {"a row too long", {0, 1, 2}, {{4, 0xFF000000u}, {5, 0xFF00FF00u}}, false},
        {"an empty run", {0, 2, 3}, {{0, 0xFF000000u}, {4, 0u}, {4, 0u}}, false},
        {"an empty row", {0, 0, 1}, {{4, 0xFF000000u}}, false},
        {"row starts past the runs", {0, 1, 5}, {{4, 0xFF000000u}, {4, 0u}}, false},
        {"a row missing", {0, 1}, {{4, 0xFF000000u}}, false},
    };
    for (const Case& c : cases) {
        // A new picture for each case, so Empty() afterwards tells whether this call filled it.
        RunLengthPicture picture;
        EXPECT_EQ(c.made, RunLengthPicture::FromRuns(4, 2, SDL_PIXELFORMAT_ARGB8888, 0xFF000000u, c.rowStarts,
                                                     c.runs, picture))
            << c.what;
        EXPECT_EQ(c.made, !picture.Empty()) << c.what;
    }
}

// Drawn anywhere, cut by the target's edges or a clip, opaque or not, on
// either of the window's usual formats: the pixels SDL's own blit of the
// expanded picture gives.
TEST(RunLengthPictureTest, DrawsThePixelsOfSdlsBlitOfTheExpandedPicture) {
    struct Place {
        const char* what;
        int x, y;
        bool clipped;
        SDL_Rect clip;
    };
    // Targets are 50 x 52 and the picture 37 x 23. The sub-rectangle shows picture columns 6 to 18
    // and rows 4 to 9, so its left edge cuts through the sun.
    const Place places[] = {
        {"inside", 5, 4, false, {}},
        {"over the left edge", -9, 6, false, {}},
        {"over the right edge", 40, 3, false, {}},
        {"over the top edge", 8, -7, false, {}},
        {"over the bottom edge", 2, 48, false, {}},
        {"over every edge", -20, -12, false, {}},
        {"a sub-rectangle", 4, 5, true, {10, 9, 13, 6}},
        {"a clip over its left edge", 20, 20, true, {3, 18, 19, 30}},
        {"outside", 80, 2, false, {}},
        {"outside the clip", 4, 5, true, {50, 40, 9, 9}},
    };
    struct Kind {
        std::uint32_t pictureFormat;
        bool opaque;
        SDL_BlendMode blend;
        SDL_Color tint;
    };
    // Plain copies from both channel orders, then blending by the pixels' alpha, by the tint's
    // alpha alone, and by both with a colour tint.
    const Kind kinds[] = {
        {SDL_PIXELFORMAT_ABGR8888, true, SDL_BLENDMODE_NONE, {255, 255, 255, 255}},
        {SDL_PIXELFORMAT_ARGB8888, true, SDL_BLENDMODE_NONE, {255, 255, 255, 255}},
        {SDL_PIXELFORMAT_ABGR8888, false, SDL_BLENDMODE_BLEND, {255, 255, 255, 255}},
        {SDL_PIXELFORMAT_ABGR8888, true, SDL_BLENDMODE_BLEND, {255, 255, 255, 128}},
        {SDL_PIXELFORMAT_ABGR8888, false, SDL_BLENDMODE_BLEND, {200, 120, 255, 200}},
    };
    const std::uint32_t targets[] = {SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ARGB8888};
    // Shared by all combinations, so nothing left from one draw may show in the next with another
    // format or tint.
    RunLengthBlitter blitter;
    for (const Kind& kind : kinds) {
        SDL_Surface* source = FlatPicture(kind.pictureFormat, kind.opaque);
        const RunLengthPicture picture = RunsOf(source);
        // SDL reads blend mode and tint from the source surface, while Draw takes them as
        // arguments; both must come from the same kind.
        SDL_SetSurfaceBlendMode(source, kind.blend);
        SDL_SetSurfaceColorMod(source, kind.tint.r, kind.tint.g, kind.tint.b);
        SDL_SetSurfaceAlphaMod(source, kind.tint.a);
        for (const std::uint32_t format : targets) {
            for (const Place& place : places) {
                SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 50, 52, 32, format);
                SDL_Surface* drawn = SDL_CreateRGBSurfaceWithFormat(0, 50, 52, 32, format);
                for (SDL_Surface* target : {expected, drawn}) {
                    // A backdrop of its own colours for blending over.
                    for (int y = 0; y < target->h; ++y) {
                        // Red is 5 * 51 = 255 in the last row, the most a Uint8 holds, so a taller
                        // target would wrap.
                        SDL_Rect line{0, y, target->w, 1};
                        SDL_FillRect(target, &line,
                                     SDL_MapRGB(target->format, static_cast<Uint8>(5 * y), 60, 90));
                    }
                }
                // SDL_BlitSurface writes the clipped rectangle back into this, so it is made anew
                // for each place.
                SDL_Rect at{place.x, place.y, picture.Width(), picture.Height()};
                SDL_SetClipRect(expected, place.clipped ? &place.clip : nullptr);
                SDL_BlitSurface(source, nullptr, expected, &at);
                // Draw must return true even where the picture lies wholly outside the target or
                // the clip.
                EXPECT_TRUE(blitter.Draw(picture, drawn, place.x, place.y,
                                         place.clipped ? &place.clip : nullptr, kind.blend, kind.tint));
                EXPECT_EQ(Pixels(expected), Pixels(drawn))
                    << place.what << ", onto " << SDL_GetPixelFormatName(format) << ", from "
                    << SDL_GetPixelFormatName(kind.pictureFormat) << (kind.opaque ? " opaque" : " with alpha")
                    << ", tint alpha " << int{kind.tint.a};
                SDL_FreeSurface(expected);
                SDL_FreeSurface(drawn);
            }
        }
        SDL_FreeSurface(source);
    }
}

} // namespace
} // namespace ws
