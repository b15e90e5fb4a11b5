#include "platform/render/OffscreenRenderer.h"

#include "platform/core/Log.h"

#include <SDL_image.h>

namespace ws {

OffscreenRenderer::OffscreenRenderer(int surfaceWidth, int surfaceHeight, AssetPaths assetPaths)
    : assets(std::move(assetPaths)) {
    Resize(surfaceWidth, surfaceHeight);
}

OffscreenRenderer::~OffscreenRenderer() {
    renderer.reset();
    if (software)
        SDL_DestroyRenderer(software);
    if (surface)
        SDL_FreeSurface(surface);
}

void OffscreenRenderer::Resize(int newWidth, int newHeight) {
    newWidth = std::max(1, newWidth);
    newHeight = std::max(1, newHeight);
    if (renderer && newWidth == width && newHeight == height)
        return;
    renderer.reset();
    if (software)
        SDL_DestroyRenderer(software);
    if (surface)
        SDL_FreeSurface(surface);
    software = nullptr;
    width = newWidth;
    height = newHeight;
    surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface)
        software = SDL_CreateSoftwareRenderer(surface);
    if (!software) {
        Log::Once(LogLevel::Error, "offscreen-renderer",
                  std::string("offscreen drawing is not available: ") + SDL_GetError());
        return;
    }
    renderer = std::make_unique<SdlRenderer>(software, assets);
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

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    if (!surface || !renderer) {
        Log::Error("screenshot " + file.string() + " not written: offscreen drawing is not available");
        return false;
    }
    if (IMG_SavePNG(surface, file.string().c_str()) != 0) {
        Log::Error("screenshot " + file.string() + " not written: " + IMG_GetError());
        return false;
    }
    return true;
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
