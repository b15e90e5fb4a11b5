#include "platform/render/PictureCache.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace ws {
namespace {

namespace fs = std::filesystem;

const std::string Svg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"><rect width="8" height="4"/></svg>)";

SDL_Surface* MakeRaster(int width, int height, Uint32 seed) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<Uint32*>(surface->pixels);
    for (int i = 0; i < width * height; ++i)
        pixels[i] = seed * 2654435761u + static_cast<Uint32>(i) * 40503u;
    return surface;
}

bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    return a.w == b.w && a.h == b.h && a.pitch == b.pitch && a.format->format == b.format->format &&
           std::memcmp(a.pixels, b.pixels,
                       static_cast<std::size_t>(a.pitch) * static_cast<std::size_t>(a.h)) == 0;
}

class PictureCacheTest : public testing::Test {
protected:
    void SetUp() override {
        folder = fs::temp_directory_path() / ("ws-picture-cache-" + std::to_string(::getpid()) + "-" +
                                              testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    std::vector<fs::path> Entries() const {
        std::vector<fs::path> found;
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder, error))
            found.push_back(entry.path());
        return found;
    }

    fs::path folder;
};

TEST_F(PictureCacheTest, KeepsARasterUnderItsTextAndSize) {
    PictureCache cache(folder);
    EXPECT_EQ(cache.Load(Svg, 256, 256), nullptr);
    SDL_Surface* raster = MakeRaster(256, 256, 1);
    cache.Store(Svg, raster->w, raster->h, *raster);
    SDL_Surface* read = cache.Load(Svg, 256, 256);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(SamePixels(*raster, *read));
    // Another size or another text (a crop rewrites the text) is another entry.
    EXPECT_EQ(cache.Load(Svg, 512, 256), nullptr);
    EXPECT_EQ(cache.Load(Svg + " ", 256, 256), nullptr);
    // A raster the rasteriser made at another size than asked (keeping the
    // picture's shape) is found under the size asked for.
    cache.Store(Svg, 300, 256, *raster);
    SDL_Surface* shaped = cache.Load(Svg, 300, 256);
    ASSERT_NE(shaped, nullptr);
    EXPECT_TRUE(SamePixels(*raster, *shaped));
    SDL_FreeSurface(shaped);
    // Another run finds it too.
    SDL_Surface* again = PictureCache(folder).Load(Svg, 256, 256);
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(SamePixels(*raster, *again));
    SDL_FreeSurface(again);
    SDL_FreeSurface(read);
    SDL_FreeSurface(raster);
}

TEST_F(PictureCacheTest, DamagedOrForeignEntriesAreIgnoredAndRewritten) {
    PictureCache cache(folder);
    SDL_Surface* raster = MakeRaster(256, 256, 2);
    cache.Store(Svg, raster->w, raster->h, *raster);
    const std::vector<fs::path> entries = Entries();
    ASSERT_EQ(entries.size(), 1u);
    const fs::path entry = entries.front();
    const auto original = fs::file_size(entry);
    const auto damage = [&](const std::function<void()>& how) {
        cache.Store(Svg, raster->w, raster->h, *raster);
        how();
        EXPECT_EQ(cache.Load(Svg, 256, 256), nullptr);
        // Rasterised again, its entry is written anew and read back.
        cache.Store(Svg, raster->w, raster->h, *raster);
        SDL_Surface* read = cache.Load(Svg, 256, 256);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(SamePixels(*raster, *read));
        SDL_FreeSurface(read);
    };
    damage([&] { fs::resize_file(entry, original - 3); });    // cut off
    damage([&] { fs::resize_file(entry, original + 1); });    // too long
    damage([&] { fs::resize_file(entry, 0); });               // empty
    damage([&] { std::ofstream(entry) << "not a picture"; }); // foreign
    damage([&] {                                              // one pixel changed
        std::fstream file(entry, std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(static_cast<std::streamoff>(original - 5));
        file.put('\x5a');
    });
    SDL_FreeSurface(raster);
}

// A picture kept as runs is kept as runs, read back as the same runs, and
// never mistaken for pixels or the other way round: its pixels (a window
// on the other drawing path) are an entry beside it. A damaged entry of
// runs is ignored.
TEST_F(PictureCacheTest, RunsAreKeptAsRunsAndADamagedEntryIsIgnored) {
    PictureCache cache(folder);
    SDL_Surface* raster = MakeRaster(256, 256, 3);
    // Flat rows: a run of one colour and a run of another.
    for (int y = 0; y < 256; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(raster->pixels) + y * raster->pitch);
        std::fill(row, row + 256, 0xFF000000u | static_cast<Uint32>(y));
        std::fill(row + y, row + 256, 0x80FF8000u);
    }
    const RunLengthPicture runs = RunLengthPicture::FromPixels(raster->pixels, raster->pitch, 256, 256,
                                                               SDL_PIXELFORMAT_ARGB8888, 0xFF000000u);
    RunLengthPicture read;
    EXPECT_FALSE(cache.LoadRuns(Svg, 256, 256, false, read));
    cache.StoreRuns(Svg, 256, 256, runs);
    ASSERT_TRUE(cache.LoadRuns(Svg, 256, 256, false, read));
    EXPECT_EQ(runs.RowStarts(), read.RowStarts());
    EXPECT_EQ(runs.AllRuns(), read.AllRuns());
    EXPECT_EQ(runs.Format(), read.Format());
    EXPECT_EQ(runs.AlphaMask(), read.AlphaMask());
    EXPECT_EQ(nullptr, cache.Load(Svg, 256, 256)) << "runs read as pixels";
    cache.Store(Svg, 256, 256, *raster);
    SDL_Surface* pixels = cache.Load(Svg, 256, 256);
    ASSERT_NE(nullptr, pixels);
    EXPECT_TRUE(SamePixels(*raster, *pixels));
    SDL_FreeSurface(pixels);
    EXPECT_TRUE(cache.LoadRuns(Svg, 256, 256, false, read)) << "runs written over by pixels";
    EXPECT_EQ(runs.AllRuns(), read.AllRuns());

    fs::remove_all(folder);
    cache.StoreRuns(Svg, 256, 256, runs);
    ASSERT_EQ(1u, Entries().size());
    const fs::path entry = Entries().front();
    const auto original = fs::file_size(entry);
    const std::function<void()> damages[] = {
        [&] { fs::resize_file(entry, original - 3); },
        [&] { fs::resize_file(entry, original + 8); },
        [&] {
            std::fstream file(entry, std::ios::in | std::ios::out | std::ios::binary);
            file.seekp(static_cast<std::streamoff>(original - 2));
            file.put('\x5a');
        },
    };
    for (const auto& damage : damages) {
        cache.StoreRuns(Svg, 256, 256, runs);
        damage();
        EXPECT_FALSE(cache.LoadRuns(Svg, 256, 256, false, read));
    }
    SDL_FreeSurface(raster);
}

// Unless asked for (a first frame's pictures), whatever their size.
TEST_F(PictureCacheTest, SmallRastersAreNotKeptUnlessAskedFor) {
    PictureCache cache(folder);
    SDL_Surface* raster = MakeRaster(128, 128, 5);
    cache.Store(Svg, 128, 128, *raster);
    EXPECT_EQ(cache.Load(Svg, 128, 128), nullptr);
    EXPECT_TRUE(Entries().empty());

    cache.Store(Svg, 128, 128, *raster, true);
    EXPECT_EQ(cache.Load(Svg, 128, 128), nullptr);
    SDL_Surface* kept = cache.Load(Svg, 128, 128, true);
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(0, std::memcmp(kept->pixels, raster->pixels, static_cast<std::size_t>(raster->pitch) * 128));
    SDL_FreeSurface(kept);
    SDL_FreeSurface(raster);
}

TEST_F(PictureCacheTest, AFolderThatCannotBeWrittenIsNoError) {
    // The folder's place is taken by a file: nothing can be made there.
    fs::create_directories(folder);
    const fs::path blocked = folder / "file";
    std::ofstream(blocked) << "x";
    PictureCache cache(blocked / "pictures");
    SDL_Surface* raster = MakeRaster(256, 256, 3);
    cache.Store(Svg, raster->w, raster->h, *raster);
    EXPECT_EQ(cache.Load(Svg, 256, 256), nullptr);
    // No folder named at all: the cache is off.
    PictureCache none{fs::path()};
    none.Store(Svg, raster->w, raster->h, *raster);
    EXPECT_EQ(none.Load(Svg, 256, 256), nullptr);
    SDL_FreeSurface(raster);
}

TEST_F(PictureCacheTest, TheFolderStaysWithinItsBoundLeastRecentlyUsedFirst) {
    SDL_Surface* raster = MakeRaster(256, 256, 4); // 256 KB an entry
    const std::uintmax_t bound = 1600 * 1024;
    PictureCache cache(folder, bound);
    const auto textOf = [](int i) {
        return Svg + "<!--" + std::to_string(i) + "-->";
    };
    // Made an hour apart, entry 0 first, entry 5 an hour ago; entry 0 used now.
    for (int i = 0; i < 6; ++i) {
        cache.Store(textOf(i), raster->w, raster->h, *raster);
        for (const fs::path& entry : Entries())
            fs::last_write_time(entry, fs::last_write_time(entry) - std::chrono::hours(1));
    }
    SDL_FreeSurface(cache.Load(textOf(0), 256, 256));
    cache.Store(textOf(6), raster->w, raster->h, *raster); // over the bound
    std::uintmax_t total = 0;
    for (const fs::path& entry : Entries())
        total += fs::file_size(entry);
    EXPECT_LE(total, bound);
    SDL_Surface* kept = cache.Load(textOf(0), 256, 256);
    EXPECT_NE(kept, nullptr);
    EXPECT_EQ(cache.Load(textOf(1), 256, 256), nullptr);
    SDL_FreeSurface(kept);
    SDL_FreeSurface(raster);
}

} // namespace
} // namespace ws
