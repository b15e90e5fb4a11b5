#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace ws {

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
};

// Textures of one SDL renderer by key (a picture at a pixel size, a text run
// in a font at a size). A texture not used for `framesToKeep` frames is
// freed at the end of a frame, so the pictures of a screen that was left go
// away shortly after and a still screen keeps what it shows.
class TextureCache {
public:
    static constexpr std::uint64_t DefaultFramesToKeep = 120;

    explicit TextureCache(SDL_Renderer* renderer, std::uint64_t framesToKeep = DefaultFramesToKeep);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture under `key`, marked as used this frame; null if absent.
    const CachedTexture* Find(std::string_view key);
    // Makes a texture from the surface (not taken) and keeps it under `key`,
    // replacing any texture there. Null when SDL refuses.
    const CachedTexture* Add(std::string key, SDL_Surface* surface);

    // Ends a frame: frees the textures unused for too long.
    void EndFrame();
    void Clear();

    std::size_t Size() const { return entries.size(); }
    // Approximate texture memory, four bytes a pixel.
    std::size_t Bytes() const { return bytes; }
    std::uint64_t Frame() const { return frame; }

private:
    struct Entry {
        CachedTexture texture;
        std::uint64_t lastUsed = 0;
    };

    void Free(Entry& entry);

    SDL_Renderer* renderer;
    std::uint64_t keepFrames;
    std::map<std::string, Entry, std::less<>> entries;
    std::size_t bytes = 0;
    std::uint64_t frame = 0;
};

} // namespace ws
