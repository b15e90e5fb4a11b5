/*
 * Checks when a texture cache lets its entries go and that its counts of entries and bytes follow.
 * The tests add surfaces under string keys, mark use with Find and pass the clock reading to
 * EndFrame themselves, so none has to wait for real time. Entries leave when idle too long,
 * through FreeUnusedSince, by replacement or by Clear. A software renderer drawing to a surface in
 * memory serves in place of a window.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <vector>

namespace ws {
namespace {

class TextureCacheTest : public testing::Test {
protected:
    TextureCacheTest() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(surface);
        // 10 by 20 at four bytes a pixel, so each texture made from it adds 800 to Bytes().
        picture = SDL_CreateRGBSurfaceWithFormat(0, 10, 20, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    ~TextureCacheTest() override {
        SDL_FreeSurface(picture);
        // The renderer draws into surface, so it has to go first; each test's cache is a local and
        // is gone before either.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }

    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Surface* picture = nullptr;
};

// A screen left behind: what no frame since the new screen's first has
// used goes at once, whatever the clock says.
TEST_F(TextureCacheTest, TexturesUnusedSinceAFrameAreFreedAtOnce) {
    ASSERT_NE(nullptr, renderer);
    TextureCache cache(renderer, 2.0);
    ASSERT_NE(nullptr, cache.Add("old screen", picture));
    ASSERT_NE(nullptr, cache.Add("shared", picture));
    cache.EndFrame(0.0);
    // Read after EndFrame, so this is the number of the new screen's first frame; "old screen" was
    // last used in the one before.
    const std::uint64_t newScreen = cache.Frame();
    ASSERT_NE(nullptr, cache.Find("shared"));
    ASSERT_NE(nullptr, cache.Add("new screen", picture));
    cache.EndFrame(0.1);
    // Frame numbers are unsigned, so no texture was last used before frame 0 and nothing goes; the
    // result tells whether anything was freed.
    EXPECT_FALSE(cache.FreeUnusedSince(0));
    EXPECT_TRUE(cache.FreeUnusedSince(newScreen));
    EXPECT_EQ(nullptr, cache.Find("old screen"));
    EXPECT_NE(nullptr, cache.Find("shared"));
    EXPECT_NE(nullptr, cache.Find("new screen"));
    EXPECT_EQ(2u * 10 * 20 * 4, cache.Bytes());
    EXPECT_FALSE(cache.FreeUnusedSince(newScreen));
}

TEST_F(TextureCacheTest, TexturesUnusedForTheirTimeAreFreedAndUsedOnesStay) {
    ASSERT_NE(nullptr, renderer);
    TextureCache cache(renderer, 2.0);
    ASSERT_NE(nullptr, cache.Add("kept", picture));
    ASSERT_NE(nullptr, cache.Add("dropped", picture));
    EXPECT_EQ(2u * 10 * 20 * 4, cache.Bytes());
    cache.EndFrame(0.0);
    // However many frames come within the time, nothing goes.
    for (int frame = 0; frame < 1000; ++frame)
        cache.EndFrame(1.9);
    EXPECT_EQ(2u, cache.Size());
    // Nor does a long wait before a frame take what that frame uses.
    EXPECT_NE(nullptr, cache.Find("kept"));
    // "kept" was found in the frame that ends here, so it counts as used at 60.0, while "dropped"
    // has been idle since 0.0, far beyond the limit of 2.0.
    cache.EndFrame(60.0);
    EXPECT_EQ(nullptr, cache.Find("dropped"));
    EXPECT_EQ(1u, cache.Size());
    EXPECT_EQ(10u * 20 * 4, cache.Bytes());

    const CachedTexture* kept = cache.Find("kept");
    ASSERT_NE(nullptr, kept);
    EXPECT_EQ(10, kept->width);
    EXPECT_EQ(20, kept->height);
}

TEST_F(TextureCacheTest, AddingUnderAKnownKeyReplacesTheTexture) {
    TextureCache cache(renderer);
    cache.Add("key", picture);
    SDL_Surface* larger = SDL_CreateRGBSurfaceWithFormat(0, 30, 30, 32, SDL_PIXELFORMAT_ARGB8888);
    cache.Add("key", larger);
    // Add leaves the surface with its caller, which may free it while the cache still holds the
    // texture.
    SDL_FreeSurface(larger);
    EXPECT_EQ(1u, cache.Size());
    // 3600 bytes and not 4400: replacing the first picture takes its 800 off the count.
    EXPECT_EQ(30u * 30 * 4, cache.Bytes());
    EXPECT_EQ(nullptr, cache.Add("none", nullptr));
    cache.Clear();
    EXPECT_EQ(0u, cache.Size());
    EXPECT_EQ(0u, cache.Bytes());
}

TEST_F(TextureCacheTest, StripsAreKeptUsedAndFreedAsOnePicture) {
    TextureCache cache(renderer, 2.0);
    std::vector<SDL_Surface*> strips{SDL_CreateRGBSurfaceWithFormat(0, 10, 7, 32, SDL_PIXELFORMAT_ARGB8888),
                                     SDL_CreateRGBSurfaceWithFormat(0, 10, 5, 32, SDL_PIXELFORMAT_ARGB8888)};
    const CachedTexture* made = cache.AddStrips("strips", strips);
    ASSERT_NE(nullptr, made);
    EXPECT_TRUE(strips.empty()) << "the surfaces are taken";
    EXPECT_EQ(nullptr, made->texture);
    ASSERT_EQ(2u, made->strips.size());
    EXPECT_EQ(0, made->strips[0].top);
    // Each strip starts where the one above it ends, so the second is at 7 and the whole is 7 + 5
    // = 12 high.
    EXPECT_EQ(7, made->strips[1].top);
    EXPECT_EQ(5, made->strips[1].height);
    EXPECT_EQ(10, made->width);
    EXPECT_EQ(12, made->height);
    EXPECT_EQ(1u, cache.Size());
    EXPECT_EQ(10u * 12 * 4, cache.Bytes());
    cache.EndFrame(0.0);
    cache.EndFrame(1.0);
    EXPECT_EQ(1u, cache.Size());
    // Idle for 1.0 the strips stayed; idle for exactly 2.0 they go, so the limit itself counts as
    // too long. The entry behind made is gone after this and must not be read.
    cache.EndFrame(2.0);
    EXPECT_EQ(0u, cache.Size());
    EXPECT_EQ(0u, cache.Bytes());
}

TEST_F(TextureCacheTest, StripsThatDoNotFitTogetherKeepNothing) {
    TextureCache cache(renderer);
    // Widths of 10 and 11 cannot make one picture; a null strip and an empty list are refused as
    // well.
    std::vector<SDL_Surface*> uneven{SDL_CreateRGBSurfaceWithFormat(0, 10, 7, 32, SDL_PIXELFORMAT_ARGB8888),
                                     SDL_CreateRGBSurfaceWithFormat(0, 11, 5, 32, SDL_PIXELFORMAT_ARGB8888)};
    EXPECT_EQ(nullptr, cache.AddStrips("uneven", uneven));
    std::vector<SDL_Surface*> broken{SDL_CreateRGBSurfaceWithFormat(0, 10, 7, 32, SDL_PIXELFORMAT_ARGB8888),
                                     nullptr};
    EXPECT_EQ(nullptr, cache.AddStrips("broken", broken));
    std::vector<SDL_Surface*> none;
    EXPECT_EQ(nullptr, cache.AddStrips("none", none));
    // A refusal empties the lists too, so the caller has no surfaces left to free.
    EXPECT_TRUE(uneven.empty());
    EXPECT_TRUE(broken.empty());
    EXPECT_EQ(0u, cache.Size());
    EXPECT_EQ(0u, cache.Bytes());
}

} // namespace
} // namespace ws
