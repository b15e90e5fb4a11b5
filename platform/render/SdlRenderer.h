#pragma once

#include "platform/core/Math.h"
#include "platform/render/AssetPaths.h"
#include "platform/render/DamageRegion.h"
#include "platform/render/FontLibrary.h"
#include "platform/render/PictureCache.h"
#include "platform/render/PrescaledTextures.h"
#include "platform/render/Renderer.h"
#include "platform/render/RunLengthBlit.h"
#include "platform/render/TextLayout.h"
#include "platform/render/TextureCache.h"
#include "platform/render/TtfFontMetrics.h"
#include "platform/render/WarmHeap.h"

#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace ws {

class Image;
class Text;

// Draws the scene through an SDL renderer (a window's, or a software one
// onto a surface). A frame is built in two steps: the scene walk turns every
// drawn image and text line into a textured quad (finding or making its
// texture), then the quads go to SDL as rectangle copies (turned ones with
// their angle; SDL's software triangles overflow on large quads). Positions are the engine's screen pixels
// (origin bottom-left, y up), flipped and scaled to the renderer's output size.
//
// Pictures: an image's sprite names a file under the asset folders'
// art/ (see AssetPaths). SVGs are rasterised at the size they are drawn at,
// quantised so that a small change of scale reuses the texture; PNGs are
// loaded at their own size. A large SVG drawn unturned is rasterised in
// horizontal strips and drawn as one quad a strip; its strips' pixels are
// the whole raster's. The scene walk first gathers every SVG raster the
// frame lacks (whole pictures, crops and strips alike), rasterises them
// together on several threads (all joined before the frame is drawn) and
// then walks again to build the quads. An image without a sprite is a plain rectangle
// of its colour. A missing, unreadable or broken picture (an SVG the loader
// would draw blank, see SvgProblem) is logged once and not drawn, nor read
// again, for the rest of the run.
//
// Text is laid out with the current FontMetrics (the game's layout used the
// same), and each line's glyphs are drawn exactly as wide as measured.
class SdlRenderer final : public Renderer {
public:
    struct FrameTimes {
        // Scene walk, layout, texture look-ups and quad building.
        double buildMilliseconds = 0;
        // SDL: clearing and drawing the quads.
        double submitMilliseconds = 0;
    };

    SdlRenderer(SDL_Renderer* target, AssetPaths assets,
                double secondsToKeepTextures = TextureCache::DefaultSecondsToKeep);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // What a frame draws. EveryFrame: clears and draws every layer (the
    // offscreen screenshots). Changes: a frame whose drawing equals the
    // last one drawn draws nothing, any other is drawn whole (a GPU's back
    // buffer, whose pixels are not kept). Damage: as Changes, but only the
    // damaged rectangles are drawn again, for an output that keeps its
    // pixels (a software window's surface, an offscreen surface).
    //
    // The damage is found by comparing the frame's quads with the last
    // drawn ones, in order: the quads that both have, in the same order,
    // cover the same pixels the same way, so only the bounds of the others
    // (old places and new) can differ. Inside them everything is drawn as
    // in a whole frame, clipped to them, so the pixels are the same.
    enum class RedrawPolicy { EveryFrame, Changes, Damage };

    // Builds the frame, draws it as the policy says and ends the frame
    // (unused textures go).
    void Draw(const Scene& scene) override;
    const FontMetrics& Metrics() const override { return metrics; }

    void SetRedrawPolicy(RedrawPolicy policy) { redrawPolicy = policy; }
    // Rasters are looked for in `cache` before they are made, and kept in
    // it after (a window's renderer; headless runs keep none). Null: none.
    void SetPictureCache(PictureCache* cache) { pictureCache = cache; }
    // The first frame's rasters are looked for and kept in `cache` instead,
    // if given: a cache of their own, so that the pictures of the screens
    // visited after, however many, never push the start's out.
    void SetStartPictureCache(PictureCache* cache) { startPictureCache = cache; }
    // The surface a software target draws on (a window's, an offscreen
    // one), for the frames to come until set again (a window's changes
    // when it is resized); null: none known. While one is known, large
    // flat pictures drawn upright are kept as runs of one colour (a few
    // hundred kilobytes for a full-screen background, not twelve
    // megabytes) and drawn straight onto it, in the frame's order, with
    // the pixels their texture would give.
    void SetOutputSurface(SDL_Surface* surface);
    // The output's own pixels, fresh and not shown yet (a new software
    // window's surface): threads of their own touch them from now on (see
    // WarmHeap.h) while the start goes on, and the next frame's drawing,
    // or a change of the output, waits for them.
    void StartWarmingOutput(SDL_Surface* surface);
    // Whether the last Draw changed the output's pixels (when false there
    // is nothing new to present).
    bool LastFrameDrew() const { return lastFrameDrew; }
    // Where it changed them: the rectangles (output pixels, y down), or
    // empty when it drew the whole output.
    const std::vector<SDL_Rect>& LastDamage() const { return damage.Rects(); }
    // The output lost its pixels (exposed, resized, recreated): the next
    // frame is drawn whole.
    void InvalidateOutput();
    Color clearColor{1, 1, 1, 1};

    // The steps of Draw, apart, for measuring.
    void BuildDrawList(const Scene& scene);
    void SubmitDrawList();
    void EndFrame();

    // Frees the pictures and texts of screens left behind (what no frame of
    // the screen now shown has used) and gives the memory of freed pictures
    // and of finished rasterising back to the system: for a moment with
    // nothing to draw, as it takes a little while.
    void ReturnFreedMemory();

    const FrameTimes& LastFrameTimes() const { return times; }
    std::size_t QuadCount() const { return quads.size(); }
    TextureCache& Textures() { return textures; }
    FontLibrary& Fonts() { return fonts; }

    // An SVG drawn unturned whose rasterised part has more pixels than this
    // is made in strips of about StripPixels each.
    static constexpr long StripThresholdPixels = 1L << 20;
    static constexpr long StripPixels = 1L << 18;
    static constexpr int MaxStrips = 16;

private:
    // A rectangle in output pixels (y down), turned clockwise by `angle`
    // degrees about its centre.
    struct Quad {
        SDL_Texture* texture = nullptr;
        SDL_FRect rect{};
        double angle = 0;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color tint{};
        // A text run's quad: its texture's key in textKeys (not compared).
        int textKey = -1;
        // A picture kept as runs, drawn unscaled instead of a texture.
        const RunLengthPicture* runs = nullptr;
        bool operator==(const Quad& other) const;
    };
    // The part of a picture's raster (of rasterWidth x rasterHeight) that is
    // rasterised, in raster pixels from its top-left corner; the whole
    // raster when w is 0.
    struct PixelCrop {
        int x = 0, y = 0, w = 0, h = 0;
        int rasterWidth = 0, rasterHeight = 0;
        bool operator==(const PixelCrop&) const = default;
    };
    struct PictureFile {
        std::string path;
        bool svg = false;
        int naturalWidth = 0;
        int naturalHeight = 0;
        // False once its root element turned out not to be one that crops
        // and strips can rewrite.
        bool rewritableRoot = true;
        // Set once it could not be rasterised: not drawn for the rest of the run.
        bool failed = false;
    };
    // The size a picture is rasterised at, and the size SDL_image makes of
    // it (the picture keeps its shape).
    struct RasterSize {
        int width = 0, height = 0;
        int shapedWidth = 0, shapedHeight = 0;
        // Kept as runs if they are much smaller than its pixels.
        bool runs = false;
    };
    enum class Striping { Whole, Allowed };
    // One SVG rasterisation (a whole picture, a crop or a strip): SVG text
    // in, surface (or error) out.
    struct RasterJob {
        std::string svg;
        int width = 0;
        int height = 0;
        SDL_Surface* surface = nullptr;
        std::string error;
        // Set by the thread that rasterised it, once it is done.
        SDL_atomic_t done{};
        SDL_Texture* texture = nullptr;
        // On a software target, a picture cache entry is read straight into
        // its texture's locked pixels (`into`), with no surface between.
        std::unique_ptr<PictureCache::Found> cached;
        void* into = nullptr;
        bool readInto = false;
        // Whether every pixel of its raster is opaque.
        bool opaque = false;
        // Asked for as runs; made as runs if they pay.
        bool wantRuns = false;
        std::shared_ptr<RunLengthTexture> runs;
    };
    // A picture the frame needs that is not rasterised yet; its jobs are
    // jobs[firstJob, firstJob + jobCount).
    struct PendingPicture {
        std::string key;
        std::string name;
        std::string path;
        std::size_t firstJob = 0;
        std::size_t jobCount = 0;
        bool strips = false;
    };

    bool CanCompareWithShown() const;
    void FindDamage();
    void SubmitDamage();
    void SubmitQuad(const Quad& quad);
    bool FirstQuadsCoverOutput() const;
    SDL_Rect QuadBounds(const Quad& quad) const;
    void PrescaleQuads();
    bool IsCutExactly(const Quad& quad) const;
    void AddImage(const Image& image);
    void AddText(const Text& text);
    // The quad of `local` drawn through `toOutput` with `color`, with no
    // texture yet; null when it would show nothing.
    Quad* PlaceQuad(const Affine2D& toOutput, Rect local, Color color);
    void AddQuad(SDL_Texture* texture, const Affine2D& toOutput, Rect local, Color color);
    void AddPictureQuad(const CachedTexture& picture, const Affine2D& toOutput, Rect local, Color color);
    // Makes `quad` draw `runs`: straight from them where it is drawn
    // unscaled and unturned, else through their expanded texture.
    void UseRuns(Quad& quad, RunLengthTexture& runs);
    SDL_Texture* ExpandedTexture(RunLengthTexture& runs);
    void SubmitRuns(const Quad& quad);
    void AddStripQuads(const CachedTexture& picture, const Affine2D& toOutput, const Rect& local,
                       const PixelCrop& region, Color color);
    PictureFile* FindPictureFile(const std::string& name);
    // Marks a picture that failed to rasterise as failed for the run, after
    // one log line.
    void ForgetPicture(const std::string& name, const std::string& line);
    PixelCrop VisibleCrop(const Affine2D& toOutput, const Rect& local, int rasterWidth, int rasterHeight);
    const CachedTexture* PictureTexture(const std::string& name, PictureFile& file, const RasterSize& size,
                                        PixelCrop& crop, Striping striping);
    bool IsPending(const std::string& key) const;
    void QueueStrips(const std::string& name, const PictureFile& file, const std::string& text,
                     const PixelCrop& region, bool runs);
    void QueueWhole(const std::string& name, const PictureFile& file, std::string svg, int width, int height,
                    bool runs);
    void RasterisePending();
    // The picture cache of this frame.
    PictureCache* FrameCache() const;
    // The job's entry in this frame's `cache`, if any (kept in it); the
    // bytes of its raster.
    std::size_t FindCachedRaster(RasterJob& job, const PictureCache& cache, bool anySize);
    void PrepareCachedTexture(RasterJob& job);
    // The key of a text run's texture (in keyBuffer).
    const std::string& TextKey(const std::string& font, int pixelSize, const std::string& line,
                               const Color* colour);
    // The first frame's text run under `sized` (its key and drawn width),
    // from the start's cache; null when it is not there (then it is kept
    // there at the next moment with nothing to draw).
    const CachedTexture* StartText(const std::string& font, const std::string& sized, int width,
                                   int pixelSize);
    void KeepStartText();
    // The texture of a text run: white glyphs, or glyphs in `colour` if given.
    const CachedTexture* TextTexture(const std::string& font, int pixelSize, const std::string& line,
                                     const Color* colour);

    SDL_Renderer* target;
    AssetPaths assets;
    FontLibrary fonts;
    TtfFontMetrics metrics;
    TextureCache textures;
    PictureCache* pictureCache = nullptr;
    PictureCache* startPictureCache = nullptr;
    PageToucher outputWarming;
    SDL_Surface* outputSurface = nullptr;
    RunLengthBlitter runBlitter;
    // The clip of the drawing submitted now (a damaged rectangle), if any.
    const SDL_Rect* submitClip = nullptr;
    // On a software target every upright picture is drawn unscaled.
    bool prescale = false;
    // Textures whose every pixel is opaque: copied without blending where
    // drawn at full alpha (SDL's blending of an opaque pixel gives the
    // pixel itself, in twice the time or more).
    std::set<SDL_Texture*> opaqueTextures;
    PrescaledTextures prescaled;
    std::map<std::string, PictureFile, std::less<>> pictureFiles;
    // Pictures not found, unreadable or broken: reported once, never looked
    // for again.
    std::set<std::string, std::less<>> failedPictures;
    // The crop each picture at a raster size was first drawn with; a
    // picture whose crop changes (one that moves) is rasterised whole.
    std::map<std::string, PixelCrop, std::less<>> firstCrops;
    int outputWidth = 0;
    int outputHeight = 0;
    std::vector<Quad> quads;
    // The texture keys of this frame's text quads.
    std::vector<std::string> textKeys;
    // PrescaleQuads' own: the one pixel size each text texture is drawn at
    // this frame ({0, 0} for several), and the texture each replaced.
    std::map<SDL_Texture*, std::pair<int, int>> textSizes;
    std::map<SDL_Texture*, SDL_Texture*> replacedTexts;
    // A white pixel, stretched and tinted for plain rectangles.
    SDL_Texture* whitePixel = nullptr;
    // While true, pictures that would be rasterised are queued instead.
    bool gathering = false;
    std::vector<PendingPicture> pending;
    std::vector<RasterJob> jobs;
    // The first frame's text runs that were not in the start's cache.
    struct TextToKeep {
        std::string sized;
        std::string cacheKey;
        int width = 0;
        int pixelSize = 0;
    };
    std::vector<TextToKeep> startTextToKeep;
    std::vector<TextLine> lines;
    std::string keyBuffer;
    Affine2D screenToOutput;
    FrameTimes times;
    RedrawPolicy redrawPolicy = RedrawPolicy::EveryFrame;
    long framesWithoutEngine = 0;
    bool lastFrameDrew = false;
    bool heapToReturn = false;
    // The screen the last frame drew, and the number of its first frame.
    int drawnScreen = -1;
    std::uint64_t screenFirstFrame = 0;
    // Whether the textures of the screens before it are still to be freed.
    bool screenLeftBehind = false;
    // What the output shows, under the Changes policy: the quads last
    // drawn, at that output size and texture generation.
    bool outputValid = false;
    std::vector<Quad> shownQuads;
    int shownWidth = 0;
    int shownHeight = 0;
    std::uint64_t shownGeneration = 0;
    Color shownClearColor;
    DamageRegion damage;
    std::vector<bool> shownMatched;
    std::vector<SDL_Rect> wholeBounds;
};

} // namespace ws
