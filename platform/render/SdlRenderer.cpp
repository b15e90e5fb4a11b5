#include "platform/render/SdlRenderer.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/core/WholeFile.h"
#include "platform/render/ImageLibrary.h"
#include "platform/render/RasterSizeRules.h"
#include "platform/render/SvgCheck.h"
#include "platform/render/WarmHeap.h"
#include "platform/ui/DrawnGraphics.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayerOrder.h"
#include "platform/ui/Text.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace ws {

namespace {

double MillisecondsSince(Uint64 start) {
    return static_cast<double>(SDL_GetPerformanceCounter() - start) * 1000.0 /
           static_cast<double>(SDL_GetPerformanceFrequency());
}

Uint8 Channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

float Length(Vec2 v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// The width and height attributes of the <svg> element (or its viewBox),
// in user units; zero when the file does not say.
void ReadSvgSize(std::string_view text, int& width, int& height) {
    width = 0;
    height = 0;
    const std::string head(text.substr(0, 4096));
    const std::size_t start = head.find("<svg");
    if (start == std::string::npos)
        return;
    const std::size_t end = head.find('>', start);
    const std::string tag = head.substr(start, end == std::string::npos ? std::string::npos : end - start);
    const auto attribute = [&tag](const char* name) -> std::string {
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t at = tag.find(key);
        if (at == std::string::npos)
            return {};
        const std::size_t from = at + key.size();
        return tag.substr(from, tag.find('"', from) - from);
    };
    const auto number = [](const std::string& value) {
        return static_cast<int>(std::lround(std::atof(value.c_str())));
    };
    width = number(attribute("width"));
    height = number(attribute("height"));
    if (width > 0 && height > 0)
        return;
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(attribute("viewBox").c_str(), "%f %f %f %f", &x, &y, &w, &h) == 4) {
        width = static_cast<int>(std::lround(w));
        height = static_cast<int>(std::lround(h));
    }
}

// The file's text; empty when it cannot be read (the rasteriser then says so).
std::string ReadFile(const std::string& path) {
    std::string text;
    std::string error;
    ReadWholeFile(path, text, error);
    return text;
}

// The SVG text with its root element showing only `crop` of a raster of
// rasterWidth x rasterHeight pixels, at one raster pixel per user unit of
// the new size; empty when the root element is not one this understands.
std::string CroppedSvg(std::string text, int rasterWidth, int rasterHeight, int cropX, int cropY,
                       int cropWidth, int cropHeight) {
    const std::size_t start = text.find("<svg");
    const std::size_t end = start == std::string::npos ? start : text.find('>', start);
    if (end == std::string::npos)
        return {};
    std::string tag = text.substr(start, end - start);
    if (tag.find('\'') != std::string::npos)
        return {};
    const auto take = [&tag](const char* name) -> std::string {
        const std::string key = std::string(" ") + name + "=\"";
        const std::size_t at = tag.find(key);
        if (at == std::string::npos)
            return {};
        const std::size_t close = tag.find('"', at + key.size());
        if (close == std::string::npos)
            return {};
        std::string value = tag.substr(at + key.size(), close - at - key.size());
        tag.erase(at, close + 1 - at);
        return value;
    };
    const std::string width = take("width");
    const std::string height = take("height");
    const std::string viewBox = take("viewBox");
    const std::string aspect = take("preserveAspectRatio");
    float x = 0, y = 0, w = 0, h = 0;
    if (std::sscanf(viewBox.c_str(), "%f %f %f %f", &x, &y, &w, &h) != 4 &&
        std::sscanf(viewBox.c_str(), "%f,%f,%f,%f", &x, &y, &w, &h) != 4) {
        // Without a viewBox the user units are the size's pixels; sizes in
        // other units are left alone.
        const auto plain = [](const std::string& value) {
            char* rest = nullptr;
            std::strtod(value.c_str(), &rest);
            return !value.empty() && (*rest == '\0' || std::string_view(rest) == "px");
        };
        if (!plain(width) || !plain(height))
            return {};
        w = static_cast<float>(std::atof(width.c_str()));
        h = static_cast<float>(std::atof(height.c_str()));
    }
    // A viewBox that does not fill its size the same way in both
    // directions is placed by preserveAspectRatio; leave such files whole.
    if (w <= 0 || h <= 0 || (!aspect.empty() && aspect != "none" && aspect != "xMidYMid"))
        return {};
    const double unitsPerPixelX = static_cast<double>(w) / rasterWidth;
    const double unitsPerPixelY = static_cast<double>(h) / rasterHeight;
    const double left = static_cast<double>(x) + cropX * unitsPerPixelX;
    const double top = static_cast<double>(y) + cropY * unitsPerPixelY;
    char root[256];
    std::snprintf(root, sizeof root,
                  " width=\"%d\" height=\"%d\" viewBox=\"%.6f %.6f %.6f %.6f\" preserveAspectRatio=\"none\"",
                  cropWidth, cropHeight, left, top, cropWidth * unitsPerPixelX, cropHeight * unitsPerPixelY);
    tag.insert(4, root);
    text.replace(start, end - start, tag);
    return text;
}

template <typename Job>
struct RasterWork {
    explicit RasterWork(std::vector<Job>& all) : jobs(all) {}

    std::vector<Job>& jobs;
    // Largest first, so that no thread starts a long job last.
    std::vector<std::size_t> order;
    SDL_atomic_t next{};
    // Posted once for every job done.
    SDL_sem* finished = nullptr;
    // Rasters of earlier runs, if kept; of every size for the first frame.
    PictureCache* cache = nullptr;
    bool anySize = false;
};

// Whether every pixel of 32-bit pixels in `format` has full alpha.
bool AllOpaque(const void* pixels, int pitch, int width, int height, Uint32 format) {
    int bits = 0;
    Uint32 r = 0, g = 0, b = 0, alpha = 0;
    if (!SDL_PixelFormatEnumToMasks(format, &bits, &r, &g, &b, &alpha) || bits != 32 || alpha == 0)
        return false;
    for (int y = 0; y < height; ++y) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const unsigned char*>(pixels) +
                                            static_cast<std::size_t>(pitch) * static_cast<std::size_t>(y));
        Uint32 all = alpha;
        for (int x = 0; x < width; ++x)
            all &= row[x];
        if ((all & alpha) != alpha)
            return false;
    }
    return true;
}

// A raster kept as runs must be this many times smaller than its pixels,
// or it stays a texture: a picture of many short runs (fine detail, a
// sideways gradient) would save little and draw slower.
constexpr std::size_t RunsMustBeSmallerBy = 4;

// The job's surface as runs in its place, if they pay.
template <typename Job>
void MakeRuns(Job& job) {
    const SDL_Surface& surface = *job.surface;
    if (surface.format->BytesPerPixel != 4)
        return;
    auto runs = std::make_shared<RunLengthTexture>();
    runs->picture = RunLengthPicture::FromPixels(surface.pixels, surface.pitch, surface.w, surface.h,
                                                 surface.format->format, surface.format->Amask);
    const std::size_t pixelBytes =
        static_cast<std::size_t>(surface.w) * static_cast<std::size_t>(surface.h) * 4;
    if (runs->picture.Empty() || runs->picture.Bytes() * RunsMustBeSmallerBy > pixelBytes)
        return;
    job.runs = std::move(runs);
    SDL_FreeSurface(job.surface);
    job.surface = nullptr;
}

// Takes jobs off the shared list until none is left. SDL_image's SVG
// loader keeps no state between calls (it parses into and rasterises from
// memory of its own, and SDL keeps errors per thread), so several threads
// may run it at once.
template <typename Job>
int RasteriseJobs(void* data) {
    auto& work = *static_cast<RasterWork<Job>*>(data);
    for (int at = 0; (at = SDL_AtomicAdd(&work.next, 1)) < static_cast<int>(work.order.size());) {
        Job& job = work.jobs[work.order[static_cast<std::size_t>(at)]];
        if (job.svg.empty()) {
            job.error = "the file cannot be read";
        } else {
            // An entry that turns out damaged is rasterised again.
            if (job.into) {
                job.readInto = work.cache->Read(*job.cached, job.into, job.cached->pitch);
            } else if (work.cache && !job.runs) {
                // Runs in the cache were read before (RasterisePending).
                job.surface = work.cache->Load(job.svg, job.width, job.height, work.anySize);
            }
            const bool cached = job.readInto || job.surface || job.runs;
            const ImageLibrary* image = cached ? nullptr : ImageLibrary::Get();
            bool made = false;
            if (!cached && !image) {
                job.error = ImageLibrary::Problem();
            } else if (!cached) {
                if (SDL_RWops* source =
                        SDL_RWFromConstMem(job.svg.data(), static_cast<int>(job.svg.size()))) {
                    job.surface = image->LoadSizedSVG_RW(source, job.width, job.height);
                    SDL_RWclose(source);
                }
                made = job.surface != nullptr;
                if (!made)
                    job.error = SDL_GetError();
            }
            if (job.readInto)
                job.opaque = AllOpaque(job.into, job.cached->pitch, job.cached->width, job.cached->height,
                                       job.cached->format);
            else if (job.surface)
                job.opaque = AllOpaque(job.surface->pixels, job.surface->pitch, job.surface->w,
                                       job.surface->h, job.surface->format->format);
            // A raster read back as pixels did not pay as runs when made.
            if (made && job.wantRuns)
                MakeRuns(job);
            if (made && work.cache && job.runs)
                work.cache->StoreRuns(job.svg, job.width, job.height, job.runs->picture, work.anySize);
            else if (made && work.cache)
                work.cache->Store(job.svg, job.width, job.height, *job.surface, work.anySize);
            std::string().swap(job.svg);
        }
        SDL_AtomicSet(&job.done, 1);
        if (work.finished)
            SDL_SemPost(work.finished);
    }
    return 0;
}

// A copy of a texture's pixels, read back through a render target of its
// size (a texture made from a surface cannot be locked), or null.
SDL_Surface* ReadTexturePixels(SDL_Renderer* target, SDL_Texture* texture) {
    Uint32 format = 0;
    int access = 0;
    int width = 0;
    int height = 0;
    if (SDL_QueryTexture(texture, &format, &access, &width, &height) != 0 || SDL_BYTESPERPIXEL(format) != 4)
        return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, format);
    if (!surface)
        return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(target);
    SDL_Texture* copy = nullptr;
    SDL_Texture* from = texture;
    if (access != SDL_TEXTUREACCESS_TARGET) {
        copy = SDL_CreateTexture(target, format, SDL_TEXTUREACCESS_TARGET, width, height);
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        Uint8 r = 255, g = 255, b = 255, a = 255;
        SDL_GetTextureBlendMode(texture, &blend);
        SDL_GetTextureColorMod(texture, &r, &g, &b);
        SDL_GetTextureAlphaMod(texture, &a);
        if (copy && SDL_SetRenderTarget(target, copy) == 0) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
            SDL_SetTextureColorMod(texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture, 255);
            SDL_RenderCopy(target, texture, nullptr, nullptr);
            SDL_SetTextureBlendMode(texture, blend);
            SDL_SetTextureColorMod(texture, r, g, b);
            SDL_SetTextureAlphaMod(texture, a);
        }
        from = copy;
    }
    const bool read = from && SDL_SetRenderTarget(target, from) == 0 &&
                      SDL_RenderReadPixels(target, nullptr, format, surface->pixels, surface->pitch) == 0;
    SDL_SetRenderTarget(target, previous);
    if (copy)
        SDL_DestroyTexture(copy);
    if (!read) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return surface;
}

// Threads that take page faults at once: more than four gain nothing.
int TouchThreads() {
    return std::clamp(SDL_GetCPUCount() / 2, 1, 4);
}

bool IsUnturned(const Affine2D& toOutput, const Rect& local) {
    const Vec2 across = toOutput.ApplyVector({local.w, 0});
    const Vec2 down = toOutput.ApplyVector({0, -local.h});
    return across.y == 0 && down.x == 0 && across.x > 0 && down.y > 0;
}

// A PNG's pixels, or null with the reason.
SDL_Surface* LoadPng(const std::string& path, std::string& error) {
    const ImageLibrary* image = ImageLibrary::Get();
    SDL_Surface* surface = image ? image->Load(path.c_str()) : nullptr;
    if (!surface)
        error = image ? SDL_GetError() : ImageLibrary::Problem();
    return surface;
}

bool EndsWith(std::string_view text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, AssetPaths assetPaths, double secondsToKeepTextures)
    : target(renderer), assets(assetPaths), fonts(std::move(assetPaths)), metrics(fonts),
      textures(renderer, secondsToKeepTextures), prescaled(renderer) {
    SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    prescale = SDL_GetRendererInfo(target, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A software target's textures are heap memory, made warm before a
    // frame makes many (see RasterisePending).
    if (prescale)
        WarmHeap::KeepLargeBlocksInTheHeap();
    // A texture's scaled copies go with it.
    textures.SetFreeListener([this](SDL_Texture* texture) {
        prescaled.Forget(texture);
        opaqueTextures.erase(texture);
    });
    if (SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
        SDL_FillRect(white, nullptr, 0xFFFFFFFFu);
        whitePixel = SDL_CreateTextureFromSurface(target, white);
        SDL_SetTextureBlendMode(whitePixel, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(white);
    }
}

SdlRenderer::~SdlRenderer() {
    prescaled.Clear();
    textures.SetFreeListener(nullptr);
    if (whitePixel)
        SDL_DestroyTexture(whitePixel);
}

void SdlRenderer::StartWarmingOutput(SDL_Surface* surface) {
    if (surface && surface->pixels)
        outputWarming.Start(surface->pixels,
                            static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(surface->h),
                            TouchThreads());
}

void SdlRenderer::InvalidateOutput() {
    // A resized window's surface is freed when SDL next gives it out.
    outputWarming.Wait();
    outputValid = false;
}

void SdlRenderer::SetOutputSurface(SDL_Surface* surface) {
    outputSurface = surface && surface->format && surface->format->BytesPerPixel == 4 ? surface : nullptr;
}

void SdlRenderer::EndFrame() {
    // The engine's clock; without an engine, frames count as 60 a second.
    const Engine* engine = Engine::CurrentOrNull();
    framesWithoutEngine = engine ? 0 : framesWithoutEngine + 1;
    const double now = engine ? engine->GetClock().Now() : static_cast<double>(framesWithoutEngine) / 60.0;
    if (engine && engine->CurrentScreen() != drawnScreen) {
        drawnScreen = engine->CurrentScreen();
        // This frame was the screen's first: the one just ended.
        screenFirstFrame = textures.Frame();
        screenLeftBehind = true;
    }
    const bool texturesFreed = textures.EndFrame(now);
    const bool copiesFreed = prescaled.EndFrame(now, textures.SecondsToKeep());
    heapToReturn = heapToReturn || texturesFreed || copiesFreed;
}

// Made from a font, the first frame's text would take about as long as
// everything else the first frame does; from the start's cache it is a
// few small files read.
const CachedTexture* SdlRenderer::StartText(const std::string& font, const std::string& sized, int width,
                                            int pixelSize) {
    if (textures.Frame() != 0 || !startPictureCache)
        return nullptr;
    const std::string identity = fonts.RasteriserIdentity(font);
    if (identity.empty())
        return nullptr;
    std::string key = "text\n" + identity + "\n" + sized;
    // Read straight into a texture of its own size and format, as the
    // first frame's pictures are (see PrepareCachedTexture).
    PictureCache::Found found;
    if (startPictureCache->Find(key, width, pixelSize, true, found)) {
        SDL_Texture* texture =
            SDL_CreateTexture(target, found.format, SDL_TEXTUREACCESS_STREAMING, found.width, found.height);
        void* pixels = nullptr;
        int pitch = 0;
        const bool read = texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0 &&
                          startPictureCache->Read(found, pixels, pitch);
        if (texture && pixels)
            SDL_UnlockTexture(texture);
        if (read) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            return textures.Keep(sized, {texture, found.width, found.height, {}, {}});
        }
        if (texture)
            SDL_DestroyTexture(texture);
    }
    for (const TextToKeep& known : startTextToKeep) {
        if (known.sized == sized)
            return nullptr;
    }
    startTextToKeep.push_back({sized, std::move(key), width, pixelSize});
    return nullptr;
}

// The first frame's text runs that were made, at the width they are drawn
// at, kept in the start's cache for the next start.
void SdlRenderer::KeepStartText() {
    std::vector<TextToKeep> keep;
    keep.swap(startTextToKeep);
    if (!startPictureCache)
        return;
    for (const TextToKeep& text : keep) {
        // Under its drawn width once scaled to it, else (made at that width)
        // under its key alone.
        const CachedTexture* made = textures.Peek(text.sized);
        if (!made) {
            made = textures.Peek(std::string_view(text.sized).substr(0, text.sized.rfind("\n@")));
            if (made && made->width != text.width)
                made = nullptr;
        }
        if (!made || !made->texture)
            continue;
        if (SDL_Surface* pixels = ReadTexturePixels(target, made->texture)) {
            startPictureCache->Store(text.cacheKey, text.width, text.pixelSize, *pixels, true);
            SDL_FreeSurface(pixels);
        }
    }
}

void SdlRenderer::ReturnFreedMemory() {
    if (!startTextToKeep.empty())
        KeepStartText();
    // Once a screen: what is made or used after its first frame is never
    // older than it.
    if (screenLeftBehind) {
        screenLeftBehind = false;
        if (textures.FreeUnusedSince(screenFirstFrame))
            heapToReturn = true;
    }
    if (!heapToReturn)
        return;
    heapToReturn = false;
#ifdef __GLIBC__
    // Freed pictures leave their pages in the heaps (the rasterising
    // threads' own too), where the C library would keep them for reuse:
    // the process would grow with every screen visited.
    malloc_trim(0);
#endif
}

bool SdlRenderer::Quad::operator==(const Quad& other) const {
    return texture == other.texture && rect.x == other.rect.x && rect.y == other.rect.y &&
           rect.w == other.rect.w && rect.h == other.rect.h && angle == other.angle && flip == other.flip &&
           tint.r == other.tint.r && tint.g == other.tint.g && tint.b == other.tint.b &&
           tint.a == other.tint.a && runs == other.runs;
}

void SdlRenderer::Draw(const Scene& scene) {
    BuildDrawList(scene);
    damage.Reset(outputWidth, outputHeight);
    if (redrawPolicy == RedrawPolicy::EveryFrame || !CanCompareWithShown())
        damage.AddWhole();
    else if (redrawPolicy == RedrawPolicy::Changes && !(shownQuads == quads))
        damage.AddWhole();
    else if (redrawPolicy == RedrawPolicy::Damage)
        FindDamage();
    damage.Finish();
    lastFrameDrew = !damage.IsEmpty();
    outputWarming.Wait();
    if (damage.IsWhole())
        SubmitDrawList();
    else if (lastFrameDrew)
        SubmitDamage();
    if (lastFrameDrew && redrawPolicy != RedrawPolicy::EveryFrame) {
        shownQuads = quads;
        shownWidth = outputWidth;
        shownHeight = outputHeight;
        shownGeneration = textures.Generation();
        shownClearColor = clearColor;
        outputValid = true;
    }
    EndFrame();
}

// Textures are compared by address; a texture the shown frame used can only
// have been freed (and its address reused) through a change of generation.
bool SdlRenderer::CanCompareWithShown() const {
    return outputValid && shownWidth == outputWidth && shownHeight == outputHeight &&
           shownGeneration == textures.Generation() && shownClearColor == clearColor;
}

// Pairs each new quad with the first equal shown quad after the last one
// paired (so the pairs keep their order in both lists); the quads left
// unpaired on either side are the damage.
void SdlRenderer::FindDamage() {
    shownMatched.assign(shownQuads.size(), false);
    std::size_t next = 0;
    for (const Quad& quad : quads) {
        std::size_t at = next;
        while (at < shownQuads.size() && !(shownQuads[at] == quad))
            ++at;
        if (at < shownQuads.size()) {
            shownMatched[at] = true;
            next = at + 1;
        } else {
            damage.Add(QuadBounds(quad));
        }
    }
    for (std::size_t i = 0; i < shownQuads.size(); ++i) {
        if (!shownMatched[i])
            damage.Add(QuadBounds(shownQuads[i]));
    }
    if (damage.IsEmpty())
        return;
    damage.Merge();
    // A scaled or turned copy samples its picture from where the copy is
    // cut, so one drawn in part would differ from one drawn whole: the
    // damage takes in every such quad it meets. Unscaled copies and plain
    // rectangles are cut to the pixel.
    wholeBounds.clear();
    for (const Quad& quad : quads) {
        if (!IsCutExactly(quad))
            wholeBounds.push_back(QuadBounds(quad));
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (const SDL_Rect& bounds : wholeBounds)
            grew = damage.HoldWhole(bounds) || grew;
    }
}

bool SdlRenderer::IsCutExactly(const Quad& quad) const {
    if (quad.angle != 0 || quad.flip != SDL_FLIP_NONE)
        return false;
    if (quad.texture == whitePixel || quad.runs)
        return true; // a fill, or runs drawn unscaled
    int width = 0;
    int height = 0;
    SDL_QueryTexture(quad.texture, nullptr, nullptr, &width, &height);
    return width == static_cast<int>(quad.rect.w) && height == static_cast<int>(quad.rect.h) &&
           quad.rect.w == static_cast<float>(width) && quad.rect.h == static_cast<float>(height);
}

// Every output pixel the quad may touch, turned or not, with a margin for
// the rounding of its edges and the filtering of a scaled picture.
SDL_Rect SdlRenderer::QuadBounds(const Quad& quad) const {
    constexpr double Margin = 2;
    const double radians = quad.angle * 3.14159265358979 / 180.0;
    const double c = std::abs(std::cos(radians));
    const double s = std::abs(std::sin(radians));
    const double w = static_cast<double>(quad.rect.w);
    const double h = static_cast<double>(quad.rect.h);
    const double halfWidth = (w * c + h * s) * 0.5 + Margin;
    const double halfHeight = (w * s + h * c) * 0.5 + Margin;
    const double cx = static_cast<double>(quad.rect.x) + w * 0.5;
    const double cy = static_cast<double>(quad.rect.y) + h * 0.5;
    const int left = static_cast<int>(std::floor(cx - halfWidth));
    const int top = static_cast<int>(std::floor(cy - halfHeight));
    const int right = static_cast<int>(std::ceil(cx + halfWidth));
    const int bottom = static_cast<int>(std::ceil(cy + halfHeight));
    return {left, top, right - left, bottom - top};
}

void SdlRenderer::SubmitDamage() {
    const Uint64 start = SDL_GetPerformanceCounter();
    std::vector<SDL_Rect> bounds(quads.size());
    for (std::size_t i = 0; i < quads.size(); ++i)
        bounds[i] = QuadBounds(quads[i]);
    for (const SDL_Rect& rect : damage.Rects()) {
        SDL_RenderSetClipRect(target, &rect);
        submitClip = &rect;
        // What a clear leaves, in this rectangle only.
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(target, Channel(clearColor.r), Channel(clearColor.g), Channel(clearColor.b),
                               Channel(clearColor.a));
        SDL_RenderFillRect(target, &rect);
        for (std::size_t i = 0; i < quads.size(); ++i) {
            if (SDL_HasIntersection(&bounds[i], &rect))
                SubmitQuad(quads[i]);
        }
    }
    SDL_RenderSetClipRect(target, nullptr);
    submitClip = nullptr;
    times.submitMilliseconds = MillisecondsSince(start);
}

void SdlRenderer::BuildDrawList(const Scene& scene) {
    const Uint64 start = SDL_GetPerformanceCounter();
    quads.clear();
    textKeys.clear();
    SDL_GetRendererOutputSize(target, &outputWidth, &outputHeight);
    screenToOutput = ScreenToOutputPixels(outputWidth, outputHeight);

    const auto walk = [this, &scene] {
        VisitDrawnGraphics(
            scene, [this](const Image& image) { AddImage(image); },
            [this](const Text& text) { AddText(text); });
    };
    // Rasterising the pictures one by one as the walk meets them would
    // leave the other processors idle; a frame with every picture cached
    // is walked once.
    gathering = true;
    walk();
    gathering = false;
    if (!pending.empty()) {
        RasterisePending();
        quads.clear();
        textKeys.clear();
        walk();
    }
    if (prescale)
        PrescaleQuads();
    times.buildMilliseconds = MillisecondsSince(start);
}

// Upright pictures and text take whole pixel sizes and a texture of just
// that size, so SDL copies them unscaled.
void SdlRenderer::PrescaleQuads() {
    const auto upright = [this](const Quad& quad) {
        return quad.angle == 0 && quad.flip == SDL_FLIP_NONE && quad.texture != whitePixel && !quad.runs;
    };
    const auto pixelSize = [](const Quad& quad) {
        return std::make_pair(std::max(1, static_cast<int>(std::lround(quad.rect.w))),
                              std::max(1, static_cast<int>(std::lround(quad.rect.h))));
    };
    // A text run drawn at one size only (however many copies) takes that
    // size for good: its scaled copy replaces its texture, so it is kept
    // once, not twice.
    textSizes.clear();
    for (const Quad& quad : quads) {
        if (quad.textKey < 0)
            continue;
        const auto size = upright(quad) ? pixelSize(quad) : std::make_pair(0, 0);
        const auto known = textSizes.try_emplace(quad.texture, size).first;
        if (known->second != size)
            known->second = {0, 0};
    }
    replacedTexts.clear();
    for (Quad& quad : quads) {
        if (!upright(quad))
            continue;
        const auto [width, height] = pixelSize(quad);
        quad.rect.w = static_cast<float>(width);
        quad.rect.h = static_cast<float>(height);
        if (const auto replaced = replacedTexts.find(quad.texture); replaced != replacedTexts.end()) {
            quad.texture = replaced->second;
            continue;
        }
        int textureWidth = 0;
        int textureHeight = 0;
        SDL_QueryTexture(quad.texture, nullptr, nullptr, &textureWidth, &textureHeight);
        if (textureWidth == width && textureHeight == height)
            continue;
        SDL_Texture* source = quad.texture;
        quad.texture = prescaled.Get(source, width, height);
        const auto size = quad.textKey < 0 ? textSizes.end() : textSizes.find(source);
        if (quad.texture == source || size == textSizes.end() || size->second.first == 0)
            continue;
        // A texture the output still shows must not be freed unnoticed:
        // its address could come back as another's.
        bool shown = false;
        for (const Quad& drawn : shownQuads)
            shown = shown || drawn.texture == source;
        // The copy goes under the run's key and drawn width (found there in
        // later frames), the texture made at the font's width is freed, and
        // a run drawn at another width later is made afresh from the font.
        const std::string& sized = textKeys[static_cast<std::size_t>(quad.textKey)];
        prescaled.Take(source, width, height);
        textures.Replace(std::string_view(sized).substr(0, sized.rfind("\n@")), sized, quad.texture, width,
                         height, shown);
        replacedTexts.emplace(source, quad.texture);
    }
}

// Whether the first quads are copied without blending over the whole
// output (a background), so a clear under them would be written over: at
// 2048 x 1536 clearing costs a millisecond or two.
bool SdlRenderer::FirstQuadsCoverOutput() const {
    int coveredRows = 0;
    for (const Quad& quad : quads) {
        if (coveredRows >= outputHeight)
            break;
        const bool copied =
            quad.tint.a == 255 && quad.angle == 0 && quad.flip == SDL_FLIP_NONE &&
            (quad.runs ? quad.runs->Opaque() : opaqueTextures.count(quad.texture) != 0 && IsCutExactly(quad));
        // Placed as SDL's software copy places it: at whole pixels, cut
        // towards zero.
        const int left = static_cast<int>(quad.rect.x);
        const int top = static_cast<int>(quad.rect.y);
        const int width = static_cast<int>(quad.rect.w);
        const int height = static_cast<int>(quad.rect.h);
        if (!copied || left > 0 || left + width < outputWidth || top > coveredRows || height <= 0)
            break;
        coveredRows = std::max(coveredRows, top + height);
    }
    return coveredRows >= outputHeight;
}

void SdlRenderer::SubmitDrawList() {
    const Uint64 start = SDL_GetPerformanceCounter();
    if (!FirstQuadsCoverOutput()) {
        SDL_SetRenderDrawColor(target, Channel(clearColor.r), Channel(clearColor.g), Channel(clearColor.b),
                               Channel(clearColor.a));
        SDL_RenderClear(target);
    }
    for (const Quad& quad : quads)
        SubmitQuad(quad);
    times.submitMilliseconds = MillisecondsSince(start);
}

// A plain rectangle upright is a fill: cut by a clip rectangle, it keeps
// its pixels (a stretched pixel would be sampled from where it is cut).
void SdlRenderer::SubmitQuad(const Quad& quad) {
    if (quad.runs) {
        SubmitRuns(quad);
        return;
    }
    if (quad.texture == whitePixel && quad.angle == 0) {
        SDL_SetRenderDrawBlendMode(target, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(target, quad.tint.r, quad.tint.g, quad.tint.b, quad.tint.a);
        SDL_RenderFillRectF(target, &quad.rect);
        return;
    }
    SDL_SetTextureColorMod(quad.texture, quad.tint.r, quad.tint.g, quad.tint.b);
    SDL_SetTextureAlphaMod(quad.texture, quad.tint.a);
    if (!opaqueTextures.empty() && opaqueTextures.count(quad.texture) != 0)
        SDL_SetTextureBlendMode(quad.texture, quad.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    if (quad.angle == 0 && quad.flip == SDL_FLIP_NONE)
        SDL_RenderCopyF(target, quad.texture, nullptr, &quad.rect);
    else
        SDL_RenderCopyExF(target, quad.texture, nullptr, &quad.rect, quad.angle, nullptr, quad.flip);
}

void SdlRenderer::AddQuad(SDL_Texture* texture, const Affine2D& toOutput, Rect local, Color color) {
    if (!texture)
        texture = whitePixel;
    if (!texture)
        return;
    if (Quad* quad = PlaceQuad(toOutput, local, color))
        quad->texture = texture;
}

void SdlRenderer::AddPictureQuad(const CachedTexture& picture, const Affine2D& toOutput, Rect local,
                                 Color color) {
    if (!picture.runs) {
        AddQuad(picture.texture, toOutput, local, color);
    } else if (Quad* quad = PlaceQuad(toOutput, local, color)) {
        UseRuns(*quad, *picture.runs);
        if (!quad->runs && !quad->texture)
            quads.pop_back();
    }
}

void SdlRenderer::UseRuns(Quad& quad, RunLengthTexture& runs) {
    const RunLengthPicture& picture = runs.picture;
    if (outputSurface && quad.angle == 0 && quad.flip == SDL_FLIP_NONE &&
        std::lround(quad.rect.w) == picture.Width() && std::lround(quad.rect.h) == picture.Height()) {
        // As a texture would be drawn on a software target: at whole sizes.
        quad.runs = &picture;
        quad.rect.w = static_cast<float>(picture.Width());
        quad.rect.h = static_cast<float>(picture.Height());
        return;
    }
    quad.texture = ExpandedTexture(runs);
}

// Made once, the first time the picture is drawn scaled or turned (or with
// no surface to draw runs on), and kept as long as its runs are.
SDL_Texture* SdlRenderer::ExpandedTexture(RunLengthTexture& runs) {
    if (runs.expanded)
        return runs.expanded;
    const RunLengthPicture& picture = runs.picture;
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, picture.Width(), picture.Height(), 32, picture.Format());
    if (!surface)
        return nullptr;
    picture.Expand(0, 0, picture.Width(), picture.Height(), static_cast<Uint32*>(surface->pixels),
                   static_cast<std::size_t>(surface->pitch) / 4);
    runs.expanded = textures.Make(surface);
    SDL_FreeSurface(surface);
    if (runs.expanded && picture.Opaque())
        opaqueTextures.insert(runs.expanded);
    return runs.expanded;
}

// Runs go straight onto the output's surface, after whatever SDL has
// queued before them, so the frame's order holds; unscaled, at the whole
// pixel SDL's software copy would put a texture's corner on.
void SdlRenderer::SubmitRuns(const Quad& quad) {
    SDL_RenderFlush(target);
    const SDL_BlendMode blend =
        quad.runs->Opaque() && quad.tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    runBlitter.Draw(*quad.runs, outputSurface, static_cast<int>(quad.rect.x), static_cast<int>(quad.rect.y),
                    submitClip, blend, quad.tint);
}

SdlRenderer::Quad* SdlRenderer::PlaceQuad(const Affine2D& toOutput, Rect local, Color color) {
    const SDL_Color tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    if (tint.a == 0)
        return nullptr;
    // Output pixels run downwards: the picture's top-left corner, its top
    // edge and its left edge going down.
    const Vec2 topLeft = toOutput.Apply({local.x, local.y + local.h});
    const Vec2 across = toOutput.ApplyVector({local.w, 0});
    const Vec2 down = toOutput.ApplyVector({0, -local.h});
    const float width = Length(across);
    const float height = Length(down);
    if (width <= 0 || height <= 0)
        return nullptr;
    const Vec2 centre = topLeft + (across + down) * 0.5f;
    Quad& quad = quads.emplace_back();
    quad.tint = tint;
    quad.rect = SDL_FRect{centre.x - width * 0.5f, centre.y - height * 0.5f, width, height};
    // Snap angles that are whole turns up to rounding, so unturned pictures take the plain copy.
    double angle =
        std::atan2(static_cast<double>(across.y), static_cast<double>(across.x)) * 180.0 / 3.14159265358979;
    if (std::abs(angle) < 1e-3)
        angle = 0;
    quad.angle = angle;
    // A mirroring transform (a negative scale) turns the left edge upwards.
    if (across.x * down.y - across.y * down.x < 0)
        quad.flip = SDL_FLIP_VERTICAL;
    return &quad;
}

void SdlRenderer::AddImage(const Image& image) {
    const Object& object = *image.GetObject();
    const RectTransform& frame = object.Transform();
    Rect local = frame.GetLocalRect();
    const Affine2D toOutput = screenToOutput * frame.LocalToWorld();
    const Sprite& sprite = image.GetActiveSprite();
    if (sprite.IsEmpty()) {
        AddQuad(nullptr, toOutput, local, image.color);
        return;
    }
    PictureFile* file = FindPictureFile(sprite.name);
    if (!file)
        return;
    if (image.preserveAspect && file->naturalWidth > 0 && file->naturalHeight > 0 && local.w > 0 &&
        local.h > 0) {
        const float aspect = static_cast<float>(file->naturalWidth) / static_cast<float>(file->naturalHeight);
        if (local.w / local.h > aspect) {
            const float width = local.h * aspect;
            local.x += (local.w - width) * 0.5f;
            local.w = width;
        } else {
            const float height = local.w / aspect;
            local.y += (local.h - height) * 0.5f;
            local.h = height;
        }
    }
    const int width = static_cast<int>(std::lround(Length(toOutput.ApplyVector({local.w, 0}))));
    const int height = static_cast<int>(std::lround(Length(toOutput.ApplyVector({0, local.h}))));
    if (width <= 0 || height <= 0)
        return;
    RasterSize size{width, height, width, height};
    PixelCrop crop;
    Striping striping = Striping::Whole;
    if (file->svg) {
        // Exact on a software target only, where a scaled copy of a large
        // picture would cost as much memory again.
        const RasterExtent raster = PictureRasterSize(width, height, prescale && IsUnturned(toOutput, local));
        size.width = raster.width;
        size.height = raster.height;
        // SDL_image keeps the picture's shape, rasterising at the smaller
        // of the two scales; crops and strips are cut from that raster.
        size.shapedWidth = size.width;
        size.shapedHeight = size.height;
        if (file->naturalWidth > 0 && file->naturalHeight > 0) {
            const double scale = std::min(size.width / static_cast<double>(file->naturalWidth),
                                          size.height / static_cast<double>(file->naturalHeight));
            size.shapedWidth = std::max(1, static_cast<int>(std::lround(file->naturalWidth * scale)));
            size.shapedHeight = std::max(1, static_cast<int>(std::lround(file->naturalHeight * scale)));
        }
        crop = VisibleCrop(toOutput, local, size.shapedWidth, size.shapedHeight);
        if (crop.w < 0)
            return;
        // Runs where they are drawn unscaled: a large picture drawn upright
        // at exactly its raster's size and shape.
        size.runs = outputSurface && prescale && static_cast<long>(width) * height >= ExactRasterPixels &&
                    IsUnturned(toOutput, local) && size.width == width && size.height == height &&
                    size.shapedWidth == width && size.shapedHeight == height;
        if (IsUnturned(toOutput, local))
            striping = Striping::Allowed;
    }
    const CachedTexture* texture = PictureTexture(sprite.name, *file, size, crop, striping);
    if (!texture)
        return;
    if (!texture->strips.empty()) {
        const PixelCrop region =
            crop.w > 0
                ? crop
                : PixelCrop{0, 0, size.shapedWidth, size.shapedHeight, size.shapedWidth, size.shapedHeight};
        AddStripQuads(*texture, toOutput, local, region, image.color);
        return;
    }
    if (crop.w > 0) {
        // The crop's texture covers its part of the rectangle.
        const float top = local.y + local.h;
        const float across = static_cast<float>(crop.rasterWidth);
        const float down = static_cast<float>(crop.rasterHeight);
        local =
            Rect{local.x + local.w * static_cast<float>(crop.x) / across,
                 top - local.h * static_cast<float>(crop.y + crop.h) / down,
                 local.w * static_cast<float>(crop.w) / across, local.h * static_cast<float>(crop.h) / down};
    }
    AddPictureQuad(*texture, toOutput, local, image.color);
}

// The strips of an unturned picture, each where its rows lie in `region`
// of the raster. Their top and bottom edges are whole output rows, worked
// out once for each boundary, so neighbouring strips meet without a gap
// or an overlap (SDL's software renderer cuts a quad's position and size
// to whole pixels each on its own).
void SdlRenderer::AddStripQuads(const CachedTexture& picture, const Affine2D& toOutput, const Rect& local,
                                const PixelCrop& region, Color color) {
    const SDL_Color tint{Channel(color.r), Channel(color.g), Channel(color.b), Channel(color.a)};
    if (tint.a == 0)
        return;
    const Vec2 topLeft = toOutput.Apply({local.x, local.y + local.h});
    const double across = static_cast<double>(toOutput.ApplyVector({local.w, 0}).x);
    const double down = static_cast<double>(toOutput.ApplyVector({0, -local.h}).y);
    const double left = static_cast<double>(topLeft.x) + across * region.x / region.rasterWidth;
    const double width = across * region.w / region.rasterWidth;
    const auto row = [&](int rasterRow) {
        return std::round(static_cast<double>(topLeft.y) + down * rasterRow / region.rasterHeight);
    };
    for (const TextureStrip& strip : picture.strips) {
        const double top = row(region.y + strip.top);
        const double bottom = row(region.y + strip.top + strip.height);
        if (bottom <= top)
            continue;
        Quad& quad = quads.emplace_back();
        quad.texture = strip.texture;
        quad.tint = tint;
        quad.rect = SDL_FRect{static_cast<float>(left), static_cast<float>(top), static_cast<float>(width),
                              static_cast<float>(bottom - top)};
        if (strip.runs) {
            UseRuns(quad, *strip.runs);
            if (!quad.runs && !quad.texture)
                quads.pop_back();
        }
    }
}

// A picture drawn unturned and partly off the output (a background that
// covers a screen of another shape) is rasterised only where it shows, in
// whole raster pixels so that the crop's pixels are the whole raster's.
// Returns w = -1 when nothing shows, w = 0 for the whole raster.
SdlRenderer::PixelCrop SdlRenderer::VisibleCrop(const Affine2D& toOutput, const Rect& local, int rasterWidth,
                                                int rasterHeight) {
    if (!IsUnturned(toOutput, local))
        return {};
    const Vec2 topLeft = toOutput.Apply({local.x, local.y + local.h});
    const Vec2 across = toOutput.ApplyVector({local.w, 0});
    const Vec2 down = toOutput.ApplyVector({0, -local.h});
    const auto span = [](float from, float length, int output, int raster, int& first, int& count) {
        const double scale = raster / static_cast<double>(length);
        const double start = static_cast<double>(from);
        first = std::clamp(static_cast<int>(std::floor(-start * scale)), 0, raster);
        const int last = std::clamp(static_cast<int>(std::ceil((output - start) * scale)), 0, raster);
        count = last - first;
    };
    PixelCrop crop;
    span(topLeft.x, across.x, outputWidth, rasterWidth, crop.x, crop.w);
    span(topLeft.y, down.y, outputHeight, rasterHeight, crop.y, crop.h);
    if (crop.w <= 0 || crop.h <= 0)
        return {0, 0, -1, -1};
    if (crop.w == rasterWidth && crop.h == rasterHeight)
        return {};
    crop.rasterWidth = rasterWidth;
    crop.rasterHeight = rasterHeight;
    return crop;
}

void SdlRenderer::AddText(const Text& text) {
    if (text.text.empty() || text.fontSize <= 0)
        return;
    const Object& object = *text.GetObject();
    const Affine2D toOutput = screenToOutput * object.Transform().LocalToWorld();
    const float pixelsPerUnit = Length(toOutput.ApplyVector({0, 1}));
    const int pixelSize =
        QuantiseSize(static_cast<int>(std::lround(static_cast<float>(text.fontSize) * pixelsPerUnit)));
    if (pixelsPerUnit <= 0 || pixelSize > MaxRasterSide)
        return;
    LayOutText(FontMetrics::Current(), text, lines);
    // SDL's software blending of a colour-modulated copy takes about two
    // and a half times as long as that of a plain one (an outlined label
    // is ten copies): there the glyphs are made in their own colour, and
    // only the alpha is applied when drawn. The pixels are the same.
    const bool ownColour = prescale;
    const Color drawn = ownColour ? Color{1, 1, 1, text.color.a} : text.color;
    for (const TextLine& line : lines) {
        if (line.text.empty() || line.box.w <= 0)
            continue;
        const Color* colour = ownColour ? &text.color : nullptr;
        // On a software target a run is kept at the width it is drawn at
        // (see PrescaleQuads), under its key and that width.
        std::string sized;
        if (prescale) {
            const long width = std::lround(Length(toOutput.ApplyVector({line.box.w, 0})));
            sized = TextKey(text.font, pixelSize, line.text, colour) + "\n@" + std::to_string(width);
        }
        const CachedTexture* texture = sized.empty() ? nullptr : textures.Find(sized);
        if (!texture && !sized.empty())
            texture = StartText(text.font, sized,
                                static_cast<int>(std::lround(Length(toOutput.ApplyVector({line.box.w, 0})))),
                                pixelSize);
        if (!texture)
            texture = TextTexture(text.font, pixelSize, line.text, colour);
        if (!texture)
            continue;
        // The glyph box hangs from the top of the line's box, as tall as
        // the texture is at this scale; its width is the measured width.
        const float height = static_cast<float>(texture->height) / pixelsPerUnit;
        const float top = line.box.y + line.box.h;
        const std::size_t before = quads.size();
        AddQuad(texture->texture, toOutput, Rect{line.box.x, top - height, line.box.w, height}, drawn);
        if (quads.size() > before && !sized.empty()) {
            quads.back().textKey = static_cast<int>(textKeys.size());
            textKeys.push_back(std::move(sized));
        }
    }
}

SdlRenderer::PictureFile* SdlRenderer::FindPictureFile(const std::string& name) {
    if (const auto known = pictureFiles.find(name); known != pictureFiles.end())
        return known->second.failed ? nullptr : &known->second;
    if (failedPictures.count(name))
        return nullptr;
    // Every failure below is reported once and remembered for the run, so a
    // broken picture is not looked at again every frame.
    const auto fail = [this, &name](const std::string& line) -> PictureFile* {
        failedPictures.insert(name);
        Log::Once(LogLevel::Warning, "picture-unreadable:" + name, line);
        return nullptr;
    };
    std::string problem;
    const auto path = assets.FindPicture(name, &problem);
    if (!path) {
        if (!problem.empty())
            return fail("picture " + name + " cannot be drawn: " + problem);
        return fail("picture " + name + " not found (art/" + name +
                    ".svg or .png in the asset folder): not drawn");
    }
    PictureFile file;
    file.path = path->string();
    file.svg = EndsWith(file.path, ".svg");
    if (file.svg) {
        // Rasterising an SVG only to learn its size would cost as much as
        // drawing it, so the size is read from its <svg> element.
        std::string text;
        std::string error;
        if (!ReadWholeFile(file.path, text, error))
            return fail("picture " + file.path + " cannot be read: " + error);
        if (const std::string broken = SvgProblem(text); !broken.empty())
            return fail("picture " + file.path + " cannot be drawn: " + broken);
        ReadSvgSize(text, file.naturalWidth, file.naturalHeight);
    } else {
        // A PNG's own size is its texture's.
        std::string error;
        SDL_Surface* natural = LoadPng(file.path, error);
        if (!natural)
            return fail("picture " + file.path + " cannot be read: " + error);
        file.naturalWidth = natural->w;
        file.naturalHeight = natural->h;
        textures.Add("p\n" + name, natural);
        SDL_FreeSurface(natural);
    }
    return &pictureFiles.emplace(name, std::move(file)).first->second;
}

void SdlRenderer::ForgetPicture(const std::string& name, const std::string& line) {
    if (const auto known = pictureFiles.find(name); known != pictureFiles.end())
        known->second.failed = true;
    failedPictures.insert(name);
    Log::Once(LogLevel::Warning, "picture-unreadable:" + name, line);
}

const CachedTexture* SdlRenderer::PictureTexture(const std::string& name, PictureFile& file,
                                                 const RasterSize& size, PixelCrop& crop, Striping striping) {
    keyBuffer = "p\n";
    keyBuffer += name;
    std::string cropped;
    if (file.svg) {
        keyBuffer += '\n';
        keyBuffer += std::to_string(size.width);
        keyBuffer += 'x';
        keyBuffer += std::to_string(size.height);
        if (!file.rewritableRoot)
            crop = {};
        if (crop.w > 0) {
            // A picture that moves would need a new crop every frame: from
            // its first change of crop on it is rasterised whole.
            const auto first = firstCrops.try_emplace(keyBuffer, crop).first;
            if (!(first->second == crop))
                first->second = {};
            crop = first->second;
        }
        if (crop.w > 0) {
            keyBuffer += '@';
            keyBuffer += std::to_string(crop.x);
            keyBuffer += ',';
            keyBuffer += std::to_string(crop.y);
            keyBuffer += ',';
            keyBuffer += std::to_string(crop.w);
            keyBuffer += 'x';
            keyBuffer += std::to_string(crop.h);
        }
        const PixelCrop region =
            crop.w > 0
                ? crop
                : PixelCrop{0, 0, size.shapedWidth, size.shapedHeight, size.shapedWidth, size.shapedHeight};
        if (striping == Striping::Allowed && file.rewritableRoot &&
            static_cast<long>(region.w) * region.h > StripThresholdPixels) {
            keyBuffer += "\nstrips";
            if (const CachedTexture* cached = textures.Find(keyBuffer))
                return cached;
            if (IsPending(keyBuffer))
                return nullptr;
            const std::string text = ReadFile(file.path);
            // Whether the root element can be rewritten does not depend on the crop.
            if (!CroppedSvg(text, region.rasterWidth, region.rasterHeight, 0, 0, 1, 1).empty()) {
                QueueStrips(name, file, text, region, size.runs);
                if (gathering)
                    return nullptr;
                RasterisePending();
                return textures.Find(keyBuffer);
            }
            file.rewritableRoot = false;
            keyBuffer.erase(keyBuffer.rfind('\n'));
        }
        if (crop.w > 0) {
            if (const CachedTexture* cached = textures.Find(keyBuffer))
                return cached;
            if (IsPending(keyBuffer))
                return nullptr;
            cropped = CroppedSvg(ReadFile(file.path), crop.rasterWidth, crop.rasterHeight, crop.x, crop.y,
                                 crop.w, crop.h);
            if (cropped.empty()) {
                // A root element this cannot rewrite: the whole picture.
                file.rewritableRoot = false;
                firstCrops[keyBuffer.substr(0, keyBuffer.rfind('@'))] = {};
                keyBuffer.erase(keyBuffer.rfind('@'));
                crop = {};
            }
        }
    }
    if (const CachedTexture* cached = textures.Find(keyBuffer))
        return cached;
    if (file.svg) {
        if (IsPending(keyBuffer))
            return nullptr;
        if (!cropped.empty())
            QueueWhole(name, file, std::move(cropped), crop.w, crop.h, size.runs);
        else
            QueueWhole(name, file, ReadFile(file.path), size.width, size.height, size.runs);
        if (gathering)
            return nullptr;
        RasterisePending();
        return textures.Find(keyBuffer);
    }
    std::string error;
    SDL_Surface* surface = LoadPng(file.path, error);
    if (!surface) {
        ForgetPicture(name, "picture " + file.path + " cannot be read: " + error);
        return nullptr;
    }
    const CachedTexture* texture = textures.Add(keyBuffer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

bool SdlRenderer::IsPending(const std::string& key) const {
    for (const PendingPicture& picture : pending) {
        if (picture.key == key)
            return true;
    }
    return false;
}

// Queues `region` of the picture under keyBuffer, in horizontal strips at
// whole raster rows, each a crop of the same raster (so at the same scale).
void SdlRenderer::QueueStrips(const std::string& name, const PictureFile& file, const std::string& text,
                              const PixelCrop& region, bool runs) {
    const long pixels = static_cast<long>(region.w) * region.h;
    const int count = std::clamp(static_cast<int>((pixels + StripPixels - 1) / StripPixels), 2,
                                 std::min(MaxStrips, region.h));
    pending.push_back({keyBuffer, name, file.path, jobs.size(), static_cast<std::size_t>(count), true});
    for (int i = 0; i < count; ++i) {
        const int top = region.y + region.h * i / count;
        const int bottom = region.y + region.h * (i + 1) / count;
        RasterJob& job = jobs.emplace_back();
        job.svg =
            CroppedSvg(text, region.rasterWidth, region.rasterHeight, region.x, top, region.w, bottom - top);
        job.width = region.w;
        job.height = bottom - top;
        job.wantRuns = runs;
    }
}

// Queues one raster of `svg` (the file's text, or a crop of it) under keyBuffer.
void SdlRenderer::QueueWhole(const std::string& name, const PictureFile& file, std::string svg, int width,
                             int height, bool runs) {
    pending.push_back({keyBuffer, name, file.path, jobs.size(), 1, false});
    RasterJob& job = jobs.emplace_back();
    job.svg = std::move(svg);
    job.width = width;
    job.height = height;
    job.wantRuns = runs;
}

// Rasterises every queued job on up to one thread a processor and keeps
// each picture under its key. While the other threads rasterise, this one
// makes the textures of the jobs already done (the first touch of a
// texture's fresh memory costs about as much as copying it), freeing each
// surface once its texture is made. All is done before it returns: a
// frame never shows part of a picture.
void SdlRenderer::RasterisePending() {
    RasterWork<RasterJob> work(jobs);
    work.finished = SDL_CreateSemaphore(0);
    // A start whose first frame finds every picture in the cache never
    // loads the rasteriser.
    work.anySize = textures.Frame() == 0;
    work.cache = FrameCache();
    const int touchThreads = TouchThreads();
    if (prescale && work.cache) {
        // The entries found first, then their textures made on memory
        // several threads have touched meanwhile.
        std::size_t bytes = 0;
        for (RasterJob& job : jobs) {
            if (!job.wantRuns)
                bytes += FindCachedRaster(job, *work.cache, work.anySize);
        }
        WarmHeap::Prepare(bytes + jobs.size() * 4096, touchThreads);
        for (RasterJob& job : jobs)
            PrepareCachedTexture(job);
    }
    // Runs kept in the cache are small files, read here at once; only the
    // jobs left to rasterise are worth threads (a warm start starts none).
    int toRasterise = 0;
    for (RasterJob& job : jobs) {
        RunLengthPicture runs;
        if (job.wantRuns && work.cache && !job.svg.empty() &&
            work.cache->LoadRuns(job.svg, job.width, job.height, work.anySize, runs)) {
            job.runs = std::make_shared<RunLengthTexture>();
            job.runs->picture = std::move(runs);
        }
        toRasterise += job.runs || job.into ? 0 : 1;
    }
    work.order.resize(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i)
        work.order[i] = i;
    std::stable_sort(work.order.begin(), work.order.end(), [this](std::size_t a, std::size_t b) {
        return static_cast<long>(jobs[a].width) * jobs[a].height >
               static_cast<long>(jobs[b].width) * jobs[b].height;
    });
    const int helpers = work.finished ? std::min(toRasterise, SDL_GetCPUCount() - 1) : 0;
    std::vector<SDL_Thread*> threads;
    for (int i = 0; i < helpers; ++i) {
        // A thread that cannot be started leaves its jobs to the others.
        if (SDL_Thread* thread = SDL_CreateThread(RasteriseJobs<RasterJob>, "ws-svg", &work))
            threads.push_back(thread);
    }
    if (threads.empty())
        RasteriseJobs<RasterJob>(&work);
    const auto makeTexture = [this](RasterJob& job) {
        if (job.runs)
            return;
        if (job.into) {
            SDL_UnlockTexture(job.texture);
            if (job.readInto) {
                SDL_SetTextureBlendMode(job.texture, SDL_BLENDMODE_BLEND);
                return;
            }
            SDL_DestroyTexture(job.texture);
        }
        job.texture = textures.Make(job.surface);
        SDL_FreeSurface(job.surface);
        job.surface = nullptr;
    };
    std::vector<bool> made(jobs.size(), false);
    for (std::size_t left = jobs.size(); left > 0;) {
        if (!threads.empty())
            SDL_SemWait(work.finished);
        for (std::size_t i = 0; i < jobs.size(); ++i) {
            if (made[i] || !SDL_AtomicGet(&jobs[i].done))
                continue;
            made[i] = true;
            --left;
            makeTexture(jobs[i]);
        }
    }
    for (SDL_Thread* thread : threads)
        SDL_WaitThread(thread, nullptr);
    if (work.finished)
        SDL_DestroySemaphore(work.finished);

    for (const PendingPicture& picture : pending) {
        std::string error;
        bool refused = false;
        CachedTexture texture;
        for (std::size_t i = picture.firstJob; i < picture.firstJob + picture.jobCount; ++i) {
            RasterJob& job = jobs[i];
            refused = refused || (job.error.empty() && !job.texture && !job.runs);
            if ((job.texture || job.runs) && error.empty()) {
                int width = 0;
                int height = 0;
                if (job.runs) {
                    width = job.runs->picture.Width();
                    height = job.runs->picture.Height();
                } else {
                    SDL_QueryTexture(job.texture, nullptr, nullptr, &width, &height);
                }
                if (picture.strips && (width != job.width || height != job.height))
                    job.error = "a strip came out at another size";
                if (picture.strips) {
                    texture.strips.push_back({job.texture, texture.height, height, job.runs});
                    texture.width = width;
                    texture.height += height;
                } else {
                    texture = {job.texture, width, height, {}, job.runs};
                }
            } else if (job.texture) {
                SDL_DestroyTexture(job.texture);
            }
            if (error.empty())
                error = job.error;
        }
        if (!error.empty() || refused) {
            if (texture.texture)
                SDL_DestroyTexture(texture.texture);
            for (const TextureStrip& strip : texture.strips) {
                if (strip.texture)
                    SDL_DestroyTexture(strip.texture);
            }
            if (error.empty())
                error = std::string("its texture cannot be made: ") + SDL_GetError();
            ForgetPicture(picture.name, "picture " + picture.path + " cannot be read: " + error);
        } else {
            textures.Keep(picture.key, std::move(texture));
            for (std::size_t i = picture.firstJob; i < picture.firstJob + picture.jobCount; ++i) {
                if (jobs[i].opaque)
                    opaqueTextures.insert(jobs[i].texture);
            }
        }
    }
    pending.clear();
    jobs.clear();
    // The rasteriser's working memory is free again.
    heapToReturn = true;
}

PictureCache* SdlRenderer::FrameCache() const {
    return textures.Frame() == 0 && startPictureCache ? startPictureCache : pictureCache;
}

std::size_t SdlRenderer::FindCachedRaster(RasterJob& job, const PictureCache& cache, bool anySize) {
    auto found = std::make_unique<PictureCache::Found>();
    if (job.svg.empty() || !cache.Find(job.svg, job.width, job.height, anySize, *found))
        return 0;
    job.cached = std::move(found);
    return static_cast<std::size_t>(job.cached->pitch) * static_cast<std::size_t>(job.cached->height);
}

// A job whose raster the cache holds gets a texture of the raster's own
// size and format, locked, for a rasterising thread to read the entry
// into: the pixels are copied once, from the file into the texture, rather
// than into a surface first and from it into the texture (the first touch
// of each copy's fresh memory costing as much as the copy).
void SdlRenderer::PrepareCachedTexture(RasterJob& job) {
    if (!job.cached)
        return;
    std::unique_ptr<PictureCache::Found> found = std::move(job.cached);
    SDL_Texture* texture =
        SDL_CreateTexture(target, found->format, SDL_TEXTUREACCESS_STREAMING, found->width, found->height);
    void* pixels = nullptr;
    int pitch = 0;
    if (!texture || SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) {
        if (texture)
            SDL_DestroyTexture(texture);
        return;
    }
    if (pitch != found->pitch) {
        SDL_UnlockTexture(texture);
        SDL_DestroyTexture(texture);
        return;
    }
    job.texture = texture;
    job.into = pixels;
    job.cached = std::move(found);
}

const std::string& SdlRenderer::TextKey(const std::string& font, int pixelSize, const std::string& line,
                                        const Color* colour) {
    const SDL_Color glyphs = colour
                                 ? SDL_Color{Channel(colour->r), Channel(colour->g), Channel(colour->b), 255}
                                 : SDL_Color{255, 255, 255, 255};
    keyBuffer = "t\n";
    keyBuffer += font;
    keyBuffer += '\n';
    keyBuffer += std::to_string(pixelSize);
    keyBuffer += '\n';
    if (colour) {
        char rgb[16];
        std::snprintf(rgb, sizeof rgb, "#%02x%02x%02x\n", glyphs.r, glyphs.g, glyphs.b);
        keyBuffer += rgb;
    }
    keyBuffer += line;
    return keyBuffer;
}

const CachedTexture* SdlRenderer::TextTexture(const std::string& font, int pixelSize, const std::string& line,
                                              const Color* colour) {
    const SDL_Color glyphs = colour
                                 ? SDL_Color{Channel(colour->r), Channel(colour->g), Channel(colour->b), 255}
                                 : SDL_Color{255, 255, 255, 255};
    TextKey(font, pixelSize, line, colour);
    if (const CachedTexture* cached = textures.Find(keyBuffer))
        return cached;
    TTF_Font* ttf = fonts.Open(font, pixelSize);
    if (!ttf)
        return nullptr;
    // White glyphs unless a colour is given, tinted by the text's colour
    // when drawn, so one texture serves every colour of the same run.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, line.c_str(), glyphs);
    if (!surface)
        return nullptr;
    const CachedTexture* texture = textures.Add(keyBuffer, surface);
    SDL_FreeSurface(surface);
    return texture;
}

} // namespace ws
