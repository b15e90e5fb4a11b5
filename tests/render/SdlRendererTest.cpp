#include "platform/render/SdlRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/OffscreenRenderer.h"
#include "platform/render/PictureCache.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Text.h"
#include "tests/render/RenderTestSupport.h"

#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ws {
namespace {

using test::AddColouredImage;
using test::MakeBox;
using test::MakeCanvas;
using test::PixelIs;

class SdlRendererTest : public testing::Test {
protected:
    SdlRendererTest() { engine.SetScreenSize(1024, 768); }

    Engine engine;
    OffscreenRenderer out{1024, 768, test::RenderTestAssets()};
};

TEST_F(SdlRendererTest, ColouredRectangleLandsWhereTheDesignLayoutPutsIt) {
    // Design units on a 768-pixel screen are half a pixel each.
    Object* canvas = MakeCanvas("Canvas", 0);
    AddColouredImage(MakeBox("Box", canvas, {200, 100, 400, 300}), Color{1, 0, 0, 1});
    out.Draw(engine.GetScene());

    // Pixels (100, 50) to (300, 200).
    EXPECT_TRUE(PixelIs(out, 102, 52, 255, 0, 0));
    EXPECT_TRUE(PixelIs(out, 297, 197, 255, 0, 0));
    EXPECT_TRUE(PixelIs(out, 97, 100, 255, 255, 255));
    EXPECT_TRUE(PixelIs(out, 303, 100, 255, 255, 255));
    EXPECT_TRUE(PixelIs(out, 200, 47, 255, 255, 255));
    EXPECT_TRUE(PixelIs(out, 200, 203, 255, 255, 255));
}

TEST_F(SdlRendererTest, PictureIsTintedByTheImageColour) {
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("Tinted", canvas, {100, 100, 200, 200}), Color::Rgb255(0, 128, 255), "White");
    AddColouredImage(MakeBox("HalfSeen", canvas, {400, 100, 200, 200}), Color{1, 0, 0, 0.5f}, "White");
    out.Draw(engine.GetScene());

    EXPECT_TRUE(PixelIs(out, 200, 200, 0, 128, 255));
    // Half-transparent red over the white background.
    EXPECT_TRUE(PixelIs(out, 500, 200, 255, 128, 128));
}

// An opaque picture covers what is below; one with transparent parts (a
// round ball in its square) shows it there, large (a strip's size) or small.
TEST_F(SdlRendererTest, TransparentPartsOfAPictureShowWhatIsBelow) {
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("Green", canvas, {0, 0, 1024, 768}), Color{0, 1, 0, 1});
    AddColouredImage(MakeBox("LargeBall", canvas, {0, 0, 700, 700}), Color{}, "Demo/Ball");
    AddColouredImage(MakeBox("SmallBall", canvas, {800, 100, 100, 100}), Color{}, "Demo/Ball");
    AddColouredImage(MakeBox("Opaque", canvas, {800, 500, 100, 100}), Color{}, "White");
    out.Draw(engine.GetScene());

    EXPECT_TRUE(PixelIs(out, 5, 5, 0, 255, 0));
    EXPECT_TRUE(PixelIs(out, 350, 500, 0xe8, 0x5d, 0x75));
    EXPECT_TRUE(PixelIs(out, 802, 102, 0, 255, 0));
    EXPECT_TRUE(PixelIs(out, 850, 130, 0xe8, 0x5d, 0x75));
    EXPECT_TRUE(PixelIs(out, 850, 550, 255, 255, 255));
}

TEST_F(SdlRendererTest, RotatedPictureTurnsAboutItsPivot) {
    // TwoTone is blue above red; turned half a circle it shows red above blue.
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    Object* upright = MakeBox("Upright", canvas, {100, 200, 200, 200});
    AddColouredImage(upright, Color{}, "TwoTone");
    Object* turned = MakeBox("Turned", canvas, {500, 200, 200, 200});
    turned->Transform().pivot = {0.5f, 0.5f};
    turned->Transform().anchoredPosition = {600, 300};
    turned->Transform().localRotation = 180;
    AddColouredImage(turned, Color{}, "TwoTone");
    Object* quarter = MakeBox("Quarter", canvas, {0, 0, 200, 100});
    quarter->Transform().pivot = {0.5f, 0.5f};
    quarter->Transform().anchoredPosition = {900, 600};
    quarter->Transform().localRotation = 90;
    AddColouredImage(quarter, Color{0, 1, 0, 1});
    out.Draw(engine.GetScene());

    EXPECT_TRUE(PixelIs(out, 200, 350, 0, 0, 255));
    EXPECT_TRUE(PixelIs(out, 200, 250, 255, 0, 0));
    EXPECT_TRUE(PixelIs(out, 600, 350, 255, 0, 0));
    EXPECT_TRUE(PixelIs(out, 600, 250, 0, 0, 255));
    // 200 x 100 turned a quarter: 100 wide and 200 high about (900, 600).
    EXPECT_TRUE(PixelIs(out, 900, 690, 0, 255, 0));
    EXPECT_TRUE(PixelIs(out, 900, 510, 0, 255, 0));
    EXPECT_TRUE(PixelIs(out, 960, 600, 255, 255, 255));
    EXPECT_TRUE(PixelIs(out, 840, 600, 255, 255, 255));
}

TEST_F(SdlRendererTest, LayersDrawBySortOrderAndChildrenOverTheirParents) {
    // The layer made first has the higher sort order, so it is drawn last.
    Object* top = MakeCanvas("Top", 5, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("TopBox", top, {100, 100, 200, 200}), Color{0, 0, 1, 1});
    Object* bottom = MakeCanvas("Bottom", 1, LayerUnits::ScreenPixels);
    Object* parent = MakeBox("Parent", bottom, {50, 50, 600, 600});
    AddColouredImage(parent, Color{1, 0, 0, 1});
    AddColouredImage(MakeBox("First", parent, {350, 0, 200, 200}), Color{0, 1, 0, 1});
    AddColouredImage(MakeBox("Second", parent, {450, 0, 200, 200}), Color{0, 0, 0, 1});
    Object* hidden = MakeBox("Hidden", parent, {0, 400, 100, 100});
    AddColouredImage(hidden, Color{0, 1, 0, 1});
    hidden->SetActive(false);
    out.Draw(engine.GetScene());

    EXPECT_TRUE(PixelIs(out, 200, 200, 0, 0, 255));
    EXPECT_TRUE(PixelIs(out, 450, 150, 0, 255, 0));
    EXPECT_TRUE(PixelIs(out, 550, 150, 0, 0, 0));
    EXPECT_TRUE(PixelIs(out, 100, 500, 255, 0, 0));
}

TEST_F(SdlRendererTest, MissingPictureIsLoggedOnceAndDrawsNothing) {
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("Missing", canvas, {100, 100, 200, 200}), Color{}, "Nowhere/ToBeFound");
    AddColouredImage(MakeBox("Escaping", canvas, {400, 100, 200, 200}), Color{}, "../render/data/art/White");
    for (int frame = 0; frame < 3; ++frame)
        out.Draw(engine.GetScene());
    Log::RemoveSink(sink);

    EXPECT_TRUE(PixelIs(out, 200, 200, 255, 255, 255));
    const auto mentions = [&](std::string_view name) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(name) != std::string::npos; });
    };
    EXPECT_EQ(1, mentions("Nowhere/ToBeFound"));
    EXPECT_EQ(1, mentions("../render/data/art/White"));
}

// A broken picture is reported once and then left alone for the run: it is
// neither parsed again every frame nor picked up when the file changes.
TEST_F(SdlRendererTest, BrokenPictureIsRememberedAsFailedForTheRun) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("wordstudy-broken-picture-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "art");
    const auto write = [&](const std::string& text) {
        std::ofstream(folder / "art" / "Flaky.svg") << text;
    };
    OffscreenRenderer own(1024, 768, AssetPaths({folder}));
    std::vector<std::string> lines;
    const int sink = Log::AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("Flaky", canvas, {100, 100, 200, 200}), Color{}, "Flaky");
    write(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#f00")");
    own.Draw(engine.GetScene());
    write(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"><rect width="10" height="10" fill="#f00"/></svg>)");
    for (int frame = 0; frame < 3; ++frame)
        own.Draw(engine.GetScene());
    Log::RemoveSink(sink);
    std::filesystem::remove_all(folder);

    EXPECT_TRUE(PixelIs(own, 200, 200, 255, 255, 255));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("Flaky.svg cannot be drawn: it ends before its closing </svg>"),
              std::string::npos)
        << lines[0];
}

TEST_F(SdlRendererTest, PreservedAspectKeepsThePictureProportions) {
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    // Wide is 2:1; in a 200 x 200 box it is 200 x 100, centred.
    AddColouredImage(MakeBox("Kept", canvas, {100, 100, 200, 200}), Color{}, "Wide")->preserveAspect = true;
    AddColouredImage(MakeBox("Stretched", canvas, {400, 100, 200, 200}), Color{}, "Wide");
    out.Draw(engine.GetScene());

    EXPECT_TRUE(PixelIs(out, 200, 200, 0, 255, 0));
    EXPECT_TRUE(PixelIs(out, 200, 280, 255, 255, 255));
    EXPECT_TRUE(PixelIs(out, 200, 120, 255, 255, 255));
    EXPECT_TRUE(PixelIs(out, 500, 280, 0, 255, 0));
}

TEST_F(SdlRendererTest, PictureHalfOffTheScreenIsRasterisedWhereItShowsAndWholeOnceItMoves) {
    // TwoTone (blue above red) at 200 x 400, its left half and its top
    // quarter beyond the 1024 x 768 screen.
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    Object* box = MakeBox("Box", canvas, {-100, 468, 200, 400});
    AddColouredImage(box, Color{}, "TwoTone");
    out.Draw(engine.GetScene());
    EXPECT_TRUE(PixelIs(out, 2, 760, 0, 0, 255));
    EXPECT_TRUE(PixelIs(out, 97, 675, 0, 0, 255));
    EXPECT_TRUE(PixelIs(out, 2, 471, 255, 0, 0));
    EXPECT_TRUE(PixelIs(out, 97, 660, 255, 0, 0));
    EXPECT_TRUE(PixelIs(out, 103, 600, 255, 255, 255));
    EXPECT_TRUE(PixelIs(out, 50, 465, 255, 255, 255));
    // The square picture is rasterised 200 x 200 and stretched to 200 x
    // 400: only the shown 100 x 150 of those pixels were rasterised.
    EXPECT_EQ(100u * 150u * 4u, out.GetRenderer()->Textures().Bytes());

    box->Transform().anchoredPosition = {-50, 468};
    out.Draw(engine.GetScene());
    EXPECT_TRUE(PixelIs(out, 147, 675, 0, 0, 255));
    EXPECT_TRUE(PixelIs(out, 147, 660, 255, 0, 0));
    EXPECT_TRUE(PixelIs(out, 153, 600, 255, 255, 255));
    // A second place: the picture is rasterised whole (and stays so).
    box->Transform().anchoredPosition = {-60, 468};
    out.Draw(engine.GetScene());
    EXPECT_TRUE(PixelIs(out, 137, 675, 0, 0, 255));
    EXPECT_TRUE(PixelIs(out, 143, 600, 255, 255, 255));
    EXPECT_EQ(2u, out.GetRenderer()->Textures().Size());

    // Wholly off the screen: nothing is rasterised.
    box->Transform().anchoredPosition = {-400, 468};
    const std::size_t before = out.GetRenderer()->Textures().Size();
    out.Draw(engine.GetScene());
    EXPECT_EQ(before, out.GetRenderer()->Textures().Size());
}

// A picture of the test assets rasterised whole by SDL_image, in RGBA bytes.
SDL_Surface* WholeRaster(const char* name, int width, int height) {
    const std::filesystem::path file =
        test::SourceFolder() / "tests" / "render" / "data" / "art" / (std::string(name) + ".svg");
    SDL_RWops* source = SDL_RWFromFile(file.string().c_str(), "rb");
    SDL_Surface* raster = source ? IMG_LoadSizedSVG_RW(source, width, height) : nullptr;
    if (source)
        SDL_RWclose(source);
    SDL_Surface* rgba = raster ? SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    SDL_FreeSurface(raster);
    return rgba;
}

TEST_F(SdlRendererTest, LargePictureIsDrawnInStripsWhosePixelsAreTheWholeRasters) {
    engine.SetScreenSize(2048, 1536);
    SDL_Surface* whole = WholeRaster("Strips", 2048, 1536);
    ASSERT_NE(nullptr, whole);
    struct Case {
        const char* name;
        Rect box;
        // Raster pixels beyond the screen's left and top edges.
        int offLeft = 0;
        int offTop = 0;
    };
    const Case cases[] = {{"on the screen", {0, 0, 2048, 1536}, 0, 0},
                          {"partly off the screen", {-320, 256, 2048, 1536}, 320, 256}};
    for (const Case& drawn : cases) {
        SCOPED_TRACE(drawn.name);
        Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
        AddColouredImage(MakeBox("Picture", canvas, drawn.box), Color{}, "Strips");
        out.Draw(engine.GetScene());
        EXPECT_GT(out.GetRenderer()->QuadCount(), 1u);

        // Every drawn pixel, strip boundaries included, within one level.
        // The picture's edges run along rows and columns, between the
        // rasteriser's sample rows: along a long slanted edge the whole
        // raster itself drifts by a fraction of a pixel (the edge is stepped
        // in fixed point from where it starts, and a strip starts afresh),
        // so such edges are not compared to the level.
        int worst = 0;
        int worstX = 0, worstRow = 0;
        for (int row = 0; row < 1536 - drawn.offTop; ++row) {
            const auto* line = static_cast<const Uint8*>(whole->pixels) + (row + drawn.offTop) * whole->pitch;
            for (int x = 0; x < 2048 - drawn.offLeft; ++x) {
                const Uint8* expected = line + (x + drawn.offLeft) * 4;
                const auto got = out.PixelAt(x, 1535 - row);
                const int difference = std::max({std::abs(got.r - expected[0]), std::abs(got.g - expected[1]),
                                                 std::abs(got.b - expected[2])});
                if (difference > worst) {
                    worst = difference;
                    worstX = x;
                    worstRow = row;
                }
            }
        }
        EXPECT_LE(worst, 1) << "at column " << worstX << ", row " << worstRow << " from the top";
        canvas->SetActive(false);
    }
    SDL_FreeSurface(whole);
}

// A large flat picture drawn upright onto a surface the renderer draws on
// itself is kept as runs, in a small part of its texture's memory, and
// shows the pixels its texture would: whole, faded, in damaged rectangles
// around a moving box, and through a texture made of its runs once there
// is no surface to draw them on.
TEST_F(SdlRendererTest, LargeFlatPictureKeptAsRunsShowsItsTexturesPixels) {
    OffscreenRenderer textures{1024, 768, test::RenderTestAssets()};
    textures.GetRenderer()->SetOutputSurface(nullptr);
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    Image* picture = AddColouredImage(MakeBox("Large", canvas, {0, 0, 1024, 768}), Color{}, "Strips");
    Object* box = MakeBox("Box", canvas, {100, 100, 50, 40});
    AddColouredImage(box, Color{0.2f, 0.8f, 0.4f, 0.6f});
    const auto drawBoth = [&] {
        out.Draw(engine.GetScene());
        textures.Draw(engine.GetScene());
    };
    drawBoth();
    EXPECT_LT(out.GetRenderer()->Textures().Bytes() * 10, textures.GetRenderer()->Textures().Bytes());
    EXPECT_EQ("", test::FirstDifference(out, textures));

    picture->color = Color{1, 1, 1, 0.5f};
    drawBoth();
    EXPECT_EQ("", test::FirstDifference(out, textures)) << "faded";

    picture->color = Color{};
    out.GetRenderer()->SetRedrawPolicy(SdlRenderer::RedrawPolicy::Damage);
    drawBoth();
    for (int step = 1; step <= 3; ++step) {
        box->Transform().SetPosition(box->Transform().GetPosition() + Vec3{37.5f, 21.25f, 0});
        drawBoth();
        EXPECT_FALSE(out.GetRenderer()->LastDamage().empty());
        EXPECT_EQ("", test::FirstDifference(out, textures)) << "damaged, step " << step;
    }

    out.GetRenderer()->SetOutputSurface(nullptr);
    out.GetRenderer()->InvalidateOutput();
    drawBoth();
    EXPECT_EQ("", test::FirstDifference(out, textures)) << "expanded";
}

// A start that finds its pictures in the cache draws the pixels of one that
// rasterised them, small pictures of the first frame too; an entry that is
// damaged since is rasterised again, the same, and rewritten.
TEST_F(SdlRendererTest, PicturesReadFromTheCacheAreThoseRasterised) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("ws-render-cache-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    PictureCache cache(folder);
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("Large", canvas, {0, 0, 1024, 768}), Color{}, "Strips");
    AddColouredImage(MakeBox("Small", canvas, {100, 100, 90, 60}), Color{}, "TwoTone");
    const auto drawn = [this, &cache] {
        auto renderer = std::make_unique<OffscreenRenderer>(1024, 768, test::RenderTestAssets());
        renderer->GetRenderer()->SetPictureCache(&cache);
        renderer->Draw(engine.GetScene());
        return renderer;
    };
    const auto sameAs = [](const OffscreenRenderer& a, const OffscreenRenderer& b) {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x) {
                const auto p = a.PixelAt(x, y);
                const auto q = b.PixelAt(x, y);
                if (p.r != q.r || p.g != q.g || p.b != q.b)
                    return testing::AssertionFailure() << "at (" << x << ", " << y << ")";
            }
        return testing::AssertionSuccess();
    };
    const auto rasterised = drawn();
    std::vector<std::filesystem::path> entries;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        entries.push_back(entry.path());
    // The large picture and the small one.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_TRUE(sameAs(*rasterised, *drawn()));

    const auto written = std::filesystem::last_write_time(entries[0]);
    {
        std::fstream damage(entries[0], std::ios::in | std::ios::out | std::ios::binary);
        damage.seekp(-16, std::ios::end);
        damage.write("\x55\xAA\x55\xAA", 4);
    }
    std::filesystem::last_write_time(entries[0], written - std::chrono::hours(1));
    EXPECT_TRUE(sameAs(*rasterised, *drawn()));
    EXPECT_GT(std::filesystem::last_write_time(entries[0]), written - std::chrono::hours(1));
    EXPECT_TRUE(sameAs(*rasterised, *drawn()));
    std::filesystem::remove_all(folder);
}

// With a cache of the start's own, the first frame's pictures go there and
// later frames' to the other, so the screens of a long session never push
// the start's pictures out.
TEST_F(SdlRendererTest, TheFirstFramesPicturesAreKeptInTheStartsOwnCache) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("ws-start-cache-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    PictureCache later(folder);
    PictureCache start(folder / "start");
    out.GetRenderer()->SetPictureCache(&later);
    out.GetRenderer()->SetStartPictureCache(&start);
    const auto entries = [](const std::filesystem::path& in) {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(in))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    };
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("Large", canvas, {0, 0, 1024, 768}), Color{}, "Strips");
    out.Draw(engine.GetScene());
    EXPECT_EQ(1u, entries(folder / "start"));
    EXPECT_EQ(0u, entries(folder));

    AddColouredImage(MakeBox("Later", canvas, {0, 0, 800, 600}), Color{}, "Wide");
    out.Draw(engine.GetScene());
    EXPECT_EQ(1u, entries(folder / "start"));
    EXPECT_EQ(1u, entries(folder));
    out.GetRenderer()->SetPictureCache(nullptr);
    out.GetRenderer()->SetStartPictureCache(nullptr);
    std::filesystem::remove_all(folder);
}

TEST_F(SdlRendererTest, StripsOfAStretchedPictureMeetWithoutAGap) {
    // Drawn at a fraction of a pixel, stretched from a raster of another
    // shape: strip edges fall between output rows.
    engine.SetScreenSize(2048, 1536);
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("Picture", canvas, {13.3f, 20.7f, 1900, 1400.6f}), Color{}, "Strips");
    out.Draw(engine.GetScene());
    ASSERT_GT(out.GetRenderer()->QuadCount(), 1u);
    // The picture has no white: a white pixel inside it is a gap.
    for (const int x : {20, 960, 1900}) {
        for (int y = 22; y <= 1420; ++y) {
            const auto p = out.PixelAt(x, y);
            ASSERT_FALSE(p.r > 250 && p.g > 250 && p.b > 250) << "gap at (" << x << ", " << y << ")";
        }
    }
    EXPECT_TRUE(PixelIs(out, 960, 19, 255, 255, 255));
    EXPECT_TRUE(PixelIs(out, 960, 1423, 255, 255, 255));
}

TEST_F(SdlRendererTest, SmallOrTurnedPicturesAreRasterisedWhole) {
    engine.SetScreenSize(2048, 1536);
    struct Case {
        const char* name;
        Rect box;
        float rotation = 0;
    };
    // 1000 x 1000 is rasterised at 1008 x 1008, keeping its shape: 1008 x 756.
    const Case cases[] = {{"below the size for strips", {0, 0, 1000, 1000}, 0},
                          {"turned", {0, 0, 2048, 1536}, 180}};
    for (const Case& drawn : cases) {
        SCOPED_TRACE(drawn.name);
        Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
        Object* box = MakeBox("Picture", canvas, drawn.box);
        box->Transform().localRotation = drawn.rotation;
        box->Transform().pivot = {0.5f, 0.5f};
        box->Transform().anchoredPosition = {drawn.box.w / 2, drawn.box.h / 2};
        AddColouredImage(box, Color{}, "Strips");
        out.Draw(engine.GetScene());
        EXPECT_EQ(1u, out.GetRenderer()->QuadCount());
        canvas->SetActive(false);
    }
}

// Columns and rows that hold dark ink, within a screen rectangle.
struct InkBounds {
    int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;
    bool Any() const { return maxX >= 0; }
};

InkBounds FindInk(const OffscreenRenderer& out, Rect area) {
    InkBounds ink;
    for (int y = static_cast<int>(area.y); y < static_cast<int>(area.y + area.h); ++y)
        for (int x = static_cast<int>(area.x); x < static_cast<int>(area.x + area.w); ++x)
            if (out.PixelAt(x, y).r < 128) {
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y);
                ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

TEST_F(SdlRendererTest, TextInkSpansTheWidthTheMetricsMeasure) {
    SdlRenderer* renderer = out.GetRenderer();
    ASSERT_NE(nullptr, renderer);
    ASSERT_TRUE(renderer->Fonts().HasFonts());
    FontMetrics::SetCurrent(&renderer->Metrics());
    Object* canvas = MakeCanvas("Canvas", 0);
    Object* box = MakeBox("Label", canvas, {100, 600, 1800, 300});
    auto* text = box->AddComponent<Text>();
    text->text = "Mississippi moon";
    text->fontSize = 120;
    text->color = Color{0, 0, 0, 1};
    text->alignment = TextAnchor::MiddleLeft;
    const float measured = text->GetPreferredWidth() * engine.ScaleFactor();
    out.Draw(engine.GetScene());
    FontMetrics::SetCurrent(nullptr);

    const InkBounds ink = FindInk(out, {0, 250, 1024, 250});
    ASSERT_TRUE(ink.Any());
    // Ink starts at the box's left edge (pixel 50) and ends where the
    // measured advance ends, less the side bearings of the first and last
    // letters.
    EXPECT_NEAR(50, ink.minX, 6);
    EXPECT_NEAR(50 + measured, ink.maxX + 1, 8);
    EXPECT_GT(measured, 300);
}

// The same run in two colours, one of them half seen: each is drawn in its
// own colour (not the other's), its alpha blended over the background.
TEST_F(SdlRendererTest, TextIsDrawnInItsOwnColourAndAlpha) {
    FontMetrics::SetCurrent(&out.GetRenderer()->Metrics());
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    const auto label = [canvas](const char* name, Rect box, Color colour) {
        auto* text = MakeBox(name, canvas, box)->AddComponent<Text>();
        text->text = "HIM";
        text->fontSize = 200;
        text->color = colour;
    };
    label("Blue", {0, 400, 512, 300}, Color::Rgb255(0, 128, 255));
    label("HalfRed", {512, 400, 512, 300}, Color{1, 0, 0, 0.5f});
    out.Draw(engine.GetScene());
    FontMetrics::SetCurrent(nullptr);

    // Pixels where the glyphs cover wholly, in each half of the screen.
    const auto covered = [this](int fromX, int r, int g, int b) {
        int count = 0;
        for (int y = 0; y < out.Height(); y += 2)
            for (int x = fromX; x < fromX + 512; x += 2) {
                const OffscreenRenderer::Pixel p = out.PixelAt(x, y);
                count += std::abs(p.r - r) + std::abs(p.g - g) + std::abs(p.b - b) <= 6 ? 1 : 0;
            }
        return count;
    };
    EXPECT_GT(covered(0, 0, 128, 255), 500);
    EXPECT_GT(covered(512, 255, 128, 128), 500);
    EXPECT_EQ(0, covered(512, 0, 128, 255));
}

// The first frame's text, made from the font, is kept in the start's cache
// at the first moment with nothing to draw; the next start reads it from
// there (opening no font at its size) and shows the same pixels.
TEST_F(SdlRendererTest, TheFirstFramesTextIsKeptInTheStartsCacheAndShownTheSame) {
    const auto folder =
        std::filesystem::temp_directory_path() / ("ws-start-text-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    PictureCache start(folder);
    const auto entries = [&folder] {
        std::size_t count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            count += entry.is_regular_file() ? 1 : 0;
        return count;
    };
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("Backdrop", canvas, {0, 0, 1024, 768}), Color::Rgb255(40, 90, 160));
    const auto label = [canvas](const char* name, Rect box, const char* words, Color colour) {
        auto* text = MakeBox(name, canvas, box)->AddComponent<Text>();
        text->text = words;
        text->fontSize = 90;
        text->color = colour;
    };
    label("Title", {40, 500, 900, 200}, "Word Study", Color{1, 1, 1, 1});
    label("Faded", {40, 100, 900, 300}, "Lexicrane! Binnify!", Color{1, 0.8f, 0.2f, 0.7f});

    FontMetrics::SetCurrent(&out.GetRenderer()->Metrics());
    out.GetRenderer()->SetStartPictureCache(&start);
    out.Draw(engine.GetScene());
    EXPECT_FALSE(std::filesystem::exists(folder)) << "kept while drawing";
    out.GetRenderer()->ReturnFreedMemory();
    const std::size_t kept = entries();
    EXPECT_GE(kept, 2u);

    OffscreenRenderer again{1024, 768, test::RenderTestAssets()};
    FontMetrics::SetCurrent(&again.GetRenderer()->Metrics());
    again.GetRenderer()->SetStartPictureCache(&start);
    again.Draw(engine.GetScene());
    again.GetRenderer()->ReturnFreedMemory();
    FontMetrics::SetCurrent(nullptr);
    EXPECT_EQ("", test::FirstDifference(out, again));
    EXPECT_LT(again.GetRenderer()->Fonts().OpenFontCount(), out.GetRenderer()->Fonts().OpenFontCount());
    EXPECT_EQ(kept, entries());
    out.GetRenderer()->SetStartPictureCache(nullptr);
    again.GetRenderer()->SetStartPictureCache(nullptr);
    std::filesystem::remove_all(folder);
}

TEST_F(SdlRendererTest, TextWrapsInsideItsBoxAndIsAlignedByItsAnchor) {
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    Object* box = MakeBox("Words", canvas, {100, 100, 400, 500});
    auto* text = box->AddComponent<Text>();
    // Headless metrics: 20 pixels a character, lines 48 apart.
    text->text = "one two three four";
    text->fontSize = 40;
    text->color = Color{0, 0, 0, 1};
    text->alignment = TextAnchor::LowerRight;
    out.Draw(engine.GetScene());

    const InkBounds ink = FindInk(out, {0, 0, 1024, 768});
    ASSERT_TRUE(ink.Any());
    // 18 characters are 360 wide: one line at the bottom right of the box.
    EXPECT_GE(ink.minY, 98);
    EXPECT_LE(ink.maxY, 100 + 48 + 4);
    EXPECT_LE(ink.maxX, 502);
    EXPECT_GT(ink.maxX, 480);
    EXPECT_NEAR(500 - 360, ink.minX, 12);

    box->Transform().sizeDelta = {180, 500};
    out.Draw(engine.GetScene());
    const InkBounds wrapped = FindInk(out, {0, 0, 1024, 768});
    // "one two" / "three" / "four": three lines.
    EXPECT_GT(wrapped.maxY, 100 + 2 * 48);
    EXPECT_LE(wrapped.maxY, 100 + 3 * 48 + 4);
    EXPECT_LE(wrapped.maxX, 282);
}

TEST_F(SdlRendererTest, PicturesAreRasterisedAgainWhenTheScreenSizeChanges) {
    Object* canvas = MakeCanvas("Canvas", 0);
    AddColouredImage(MakeBox("Picture", canvas, {0, 0, 1000, 1000}), Color{}, "White");
    out.Draw(engine.GetScene());
    SdlRenderer* renderer = out.GetRenderer();
    ASSERT_NE(nullptr, renderer);
    EXPECT_EQ(1u, renderer->Textures().Size());
    // A tiny change of scale reuses the texture.
    canvas->Transform().localScale = {0.501f, 0.501f, 1};
    renderer->Draw(engine.GetScene());
    EXPECT_EQ(1u, renderer->Textures().Size());

    engine.SetScreenSize(2048, 1536);
    out.Draw(engine.GetScene());
    // The offscreen surface follows the screen, and draws at the new size.
    EXPECT_EQ(2048, out.Width());
    EXPECT_TRUE(PixelIs(out, 990, 990, 255, 255, 255));
    EXPECT_TRUE(PixelIs(out, 1010, 1010, 255, 255, 255));
}

TEST_F(SdlRendererTest, ScreenshotIsAPngOfTheDrawing) {
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    AddColouredImage(MakeBox("Box", canvas, {0, 0, 100, 100}), Color{0, 0, 1, 1});
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "ws_render_screenshot_test.png";
    ASSERT_TRUE(out.Screenshot(engine.GetScene(), file));

    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(nullptr, loaded);
    EXPECT_EQ(1024, loaded->w);
    EXPECT_EQ(768, loaded->h);
    Uint8 r = 0, g = 0, b = 0;
    SDL_LockSurface(loaded);
    Uint32 pixel = 0;
    // Bottom-left corner: the last row of the file.
    const auto* row = static_cast<const Uint8*>(loaded->pixels) + (loaded->h - 10) * loaded->pitch;
    SDL_memcpy(&pixel, row + 10 * loaded->format->BytesPerPixel, loaded->format->BytesPerPixel);
    SDL_UnlockSurface(loaded);
    SDL_GetRGB(pixel, loaded->format, &r, &g, &b);
    EXPECT_EQ(0, r);
    EXPECT_EQ(255, b);
    EXPECT_EQ(0u, loaded->format->Amask) << "an opaque screen is written without alpha";
    SDL_FreeSurface(loaded);

    // A see-through clear colour keeps the alpha channel.
    out.GetRenderer()->clearColor = Color{1, 1, 1, 0};
    ASSERT_TRUE(out.Screenshot(engine.GetScene(), file));
    loaded = IMG_Load(file.string().c_str());
    ASSERT_NE(nullptr, loaded);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(nullptr, rgba);
    const auto* bytes = static_cast<const Uint8*>(rgba->pixels);
    const auto at = [&](int x, int y) {
        return bytes + y * rgba->pitch + x * 4;
    };
    EXPECT_EQ(255, at(10, rgba->h - 10)[2]);
    EXPECT_EQ(255, at(10, rgba->h - 10)[3]);
    EXPECT_EQ(0, at(500, 10)[3]);
    SDL_FreeSurface(rgba);
    std::filesystem::remove(file);

    EXPECT_FALSE(out.SavePng(std::filesystem::path("no-such-folder") / "x" / "shot.png"));
}

// Under the Changes policy a frame draws only when what it shows differs
// from the frame last drawn, whatever kind of change it is.
TEST_F(SdlRendererTest, UnderTheChangesPolicyOnlyAChangedFrameDraws) {
    Object* canvas = MakeCanvas("Canvas", 0, LayerUnits::ScreenPixels);
    Object* red = MakeBox("Red", canvas, {100, 100, 200, 200});
    AddColouredImage(red, Color{1, 0, 0, 1});
    Object* blue = MakeBox("Blue", canvas, {200, 200, 200, 200});
    Image* blueImage = AddColouredImage(blue, Color{0, 0, 1, 1});
    Object* label = MakeBox("Label", canvas, {500, 500, 300, 80});
    Text* text = label->AddComponent<Text>();
    text->text = "cat";
    text->fontSize = 40;
    SdlRenderer& renderer = *out.GetRenderer();
    renderer.SetRedrawPolicy(SdlRenderer::RedrawPolicy::Changes);
    out.Draw(engine.GetScene());
    ASSERT_TRUE(renderer.LastFrameDrew());

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"moved",
         [&] {
             red->Transform().anchoredPosition.x += 1;
         }},
        {"recoloured",
         [&] {
             blueImage->color = Color{0, 1, 0, 1};
         }},
        {"hidden",
         [&] {
             blue->SetActive(false);
         }},
        {"shown",
         [&] {
             blue->SetActive(true);
         }},
        {"reordered",
         [&] {
             red->SetAsLastSibling();
         }},
        {"new picture",
         [&] {
             blueImage->sprite = "White";
         }},
        {"new text",
         [&] {
             text->text = "dog";
         }},
        {"output lost",
         [&] {
             renderer.InvalidateOutput();
         }},
    };
    for (const auto& [name, change] : changes) {
        out.Draw(engine.GetScene());
        EXPECT_FALSE(renderer.LastFrameDrew()) << "before: " << name;
        change();
        out.Draw(engine.GetScene());
        EXPECT_TRUE(renderer.LastFrameDrew()) << name;
    }
    // The last frame drawn is what the output shows.
    EXPECT_TRUE(PixelIs(out, 250, 250, 255, 0, 0));
}

} // namespace
} // namespace ws
