#include "platform/render/OffscreenRenderer.h"

#include "platform/core/Log.h"
#include "platform/render/ReplacingFile.h"

#include <png.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace ws {

namespace {

#if defined(__linux__)
// Fresh zeroed memory for `bytes` of pixels, starting on a 2 MB boundary
// and marked for huge pages: touching a frame's worth of small pages for
// the first time costs more than drawing it. Null when the system says no.
void* MapPixels(std::size_t bytes) {
    constexpr std::size_t Huge = std::size_t{2} << 20;
    const std::size_t page = 4096;
    bytes = (bytes + page - 1) / page * page;
    void* mapped = mmap(nullptr, bytes + Huge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + Huge - 1) / Huge * Huge;
    if (aligned > start)
        munmap(mapped, aligned - start);
    const std::size_t tail = start + bytes + Huge - (aligned + bytes);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + bytes), tail);
    void* pixels = reinterpret_cast<void*>(aligned);
    madvise(pixels, bytes, MADV_HUGEPAGE);
    return pixels;
}

void UnmapPixels(void* pixels, std::size_t bytes) {
    const std::size_t page = 4096;
    munmap(pixels, (bytes + page - 1) / page * page);
}
#endif

} // namespace

OffscreenRenderer::OffscreenRenderer(int surfaceWidth, int surfaceHeight, AssetPaths assetPaths)
    : assets(std::move(assetPaths)) {
    Resize(surfaceWidth, surfaceHeight);
}

OffscreenRenderer::~OffscreenRenderer() {
    renderer.reset();
    if (software)
        SDL_DestroyRenderer(software);
    FreeSurface();
}

void OffscreenRenderer::FreeSurface() {
    if (surface)
        SDL_FreeSurface(surface);
    surface = nullptr;
#if defined(__linux__)
    if (pixels)
        UnmapPixels(pixels, pixelBytes);
#endif
    pixels = nullptr;
    pixelBytes = 0;
}

void OffscreenRenderer::Resize(int newWidth, int newHeight) {
    newWidth = std::max(1, newWidth);
    newHeight = std::max(1, newHeight);
    if (renderer && newWidth == width && newHeight == height)
        return;
    renderer.reset();
    if (software)
        SDL_DestroyRenderer(software);
    FreeSurface();
    software = nullptr;
    width = newWidth;
    height = newHeight;
#if defined(__linux__)
    const int pitch = width * 4;
    pixelBytes = static_cast<std::size_t>(pitch) * static_cast<std::size_t>(height);
    pixels = MapPixels(pixelBytes);
    if (pixels)
        surface =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, 32, pitch, SDL_PIXELFORMAT_ARGB8888);
#endif
    if (!surface) {
        FreeSurface();
        surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    if (surface)
        software = SDL_CreateSoftwareRenderer(surface);
    if (!software) {
        Log::Once(LogLevel::Error, "offscreen-renderer",
                  std::string("offscreen drawing is not available: ") + SDL_GetError());
        return;
    }
    renderer = std::make_unique<SdlRenderer>(software, assets);
    renderer->SetOutputSurface(surface);
}

void OffscreenRenderer::Draw(const Scene& scene) {
    if (const Engine* engine = Engine::CurrentOrNull())
        Resize(engine->ScreenWidth(), engine->ScreenHeight());
    if (!renderer)
        return;
    // The layout measured text with whatever metrics are installed; the
    // drawing lays lines out with the same ones.
    renderer->Draw(scene);
}

namespace {

// libpng reports errors by long jump; the message is kept for the log.
struct PngErrors {
    std::string message;
};

void OnPngError(png_structp png, png_const_charp message) {
    if (auto* errors = static_cast<PngErrors*>(png_get_error_ptr(png)))
        errors->message = message;
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp, png_const_charp) {
}

// The encoding proper, apart from WritePng so that nothing it keeps in
// registers is read after libpng's long jump.
void EncodePng(png_structp png, png_infop info, const SDL_Surface& surface, bool opaque, std::FILE* file) {
    png_init_io(png, file);
    png_set_compression_level(png, 1);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_IHDR(png, info, static_cast<png_uint_32>(surface.w), static_cast<png_uint_32>(surface.h), 8,
                 opaque ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
    png_write_info(png, info);
    // ARGB8888 lies in memory as B, G, R, A on little-endian machines and
    // as A, R, G, B on big-endian ones.
    if (SDL_BYTEORDER == SDL_LIL_ENDIAN) {
        png_set_bgr(png);
        if (opaque)
            png_set_filler(png, 0, PNG_FILLER_AFTER);
    } else {
        png_set_swap_alpha(png);
        if (opaque)
            png_set_filler(png, 0, PNG_FILLER_BEFORE);
    }
    for (int y = 0; y < surface.h; ++y)
        png_write_row(png, static_cast<png_const_bytep>(surface.pixels) + y * surface.pitch);
    png_write_end(png, nullptr);
}

// True when libpng jumped back with an error. Only this frame is live across
// the jump, and it holds nothing but its arguments.
bool EncodeOrJumpBack(png_structp png, png_infop info, const SDL_Surface& surface, bool opaque,
                      std::FILE* file) {
    if (setjmp(png_jmpbuf(png)))
        return true;
    EncodePng(png, info, surface, opaque, file);
    return false;
}

// Writes an ARGB8888 surface row by row, without a copy. Screenshots are
// looked at, not shipped, so the fastest zlib level and no row filters (no
// per-row filter search; on screens of flat colour the files came out
// smaller too) win over a smaller file. A screen cleared with an opaque
// colour is written without its alpha channel: a display shows it opaque,
// though SDL's blending leaves some pixels at 254.
bool WritePng(const SDL_Surface& surface, bool opaque, std::FILE* file, std::string& error) {
    PngErrors errors;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &errors, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = "out of memory";
        return false;
    }
    const bool failed = EncodeOrJumpBack(png, info, surface, opaque, file);
    png_destroy_write_struct(&png, &info);
    if (failed) {
        error = errors.message.empty() ? "the PNG encoder failed" : errors.message;
        return false;
    }
    return true;
}

} // namespace

bool OffscreenRenderer::SavePng(const std::filesystem::path& file, std::string& error) const {
    if (!surface || !renderer) {
        error = "offscreen drawing is not available";
        return false;
    }
    // The file is created before encoding starts; the benchmark takes its
    // creation as the moment the frame is drawn.
    ReplacingFile out;
    if (!out.Open(file, error))
        return false;
    errno = 0;
    if (!WritePng(*surface, renderer->clearColor.a >= 1, out.Stream(), error)) {
        if (std::ferror(out.Stream()))
            error = std::string("writing failed: ") + std::strerror(errno ? errno : EIO);
        return false;
    }
    return out.Commit(error);
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    std::string error;
    if (SavePng(file, error))
        return true;
    Log::Error("screenshot " + file.string() + " not written: " + error);
    return false;
}

bool OffscreenRenderer::Screenshot(const Scene& scene, const std::filesystem::path& file,
                                   std::string& error) {
    Draw(scene);
    return SavePng(file, error);
}

bool OffscreenRenderer::Screenshot(const Scene& scene, const std::filesystem::path& file) {
    Draw(scene);
    return SavePng(file);
}

OffscreenRenderer::Pixel OffscreenRenderer::PixelAt(int x, int y) const {
    if (!surface || x < 0 || y < 0 || x >= width || y >= height)
        return {};
    const int row = height - 1 - y;
    const auto* line = static_cast<const std::uint8_t*>(surface->pixels) + row * surface->pitch;
    Uint32 value = 0;
    SDL_memcpy(&value, line + x * 4, sizeof value);
    Pixel pixel;
    SDL_GetRGBA(value, surface->format, &pixel.r, &pixel.g, &pixel.b, &pixel.a);
    return pixel;
}

} // namespace ws
