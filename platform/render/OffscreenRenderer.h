#pragma once

#include "platform/render/SdlRenderer.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace ws {

// Draws the scene with SDL's software renderer onto a surface in memory: no
// display is needed. Screenshots and tests use it; the drawing is the same
// code the window uses.
class OffscreenRenderer {
public:
    struct Pixel {
        std::uint8_t r = 0, g = 0, b = 0, a = 0;
    };

    OffscreenRenderer(int width, int height, AssetPaths assets);
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    bool IsReady() const { return renderer != nullptr; }
    int Width() const { return width; }
    int Height() const { return height; }

    // Draws the scene at the engine's screen size (the surface follows it).
    void Draw(const Scene& scene);
    // Writes the last drawing as a PNG (see ReplacingFile: a failure leaves
    // whatever was there); false with a message in `error` on failure.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;
    // The same, logging the failure.
    bool SavePng(const std::filesystem::path& file) const;
    // Draws and writes in one step.
    bool Screenshot(const Scene& scene, const std::filesystem::path& file, std::string& error);
    bool Screenshot(const Scene& scene, const std::filesystem::path& file);

    // The drawn pixel at screen pixel (x, y), origin bottom-left as the
    // engine counts.
    Pixel PixelAt(int x, int y) const;

    // Null until the first successful set-up.
    SdlRenderer* GetRenderer() { return renderer.get(); }

private:
    void Resize(int newWidth, int newHeight);
    void FreeSurface();

    AssetPaths assets;
    int width = 0;
    int height = 0;
    SDL_Surface* surface = nullptr;
    // The surface's pixels, when they are this class's own memory.
    void* pixels = nullptr;
    std::size_t pixelBytes = 0;
    SDL_Renderer* software = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

} // namespace ws
