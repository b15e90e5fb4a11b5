#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/RunLengthPicture.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace ws {

// A picture kept as runs rather than a texture (drawn straight onto a
// software target's surface), and the texture made of it when a draw
// scales or turns it, made then and freed with it.
struct RunLengthTexture {
    RunLengthPicture picture;
    SDL_Texture* expanded = nullptr;
};

// One horizontal strip of a picture made in strips: `height` rows from
// row `top` of the picture, as wide as the picture; a texture or runs.
struct TextureStrip {
    SDL_Texture* texture = nullptr;
    int top = 0;
    int height = 0;
    std::shared_ptr<RunLengthTexture> runs;
};

struct CachedTexture {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    // A picture made in strips has its textures here, top to bottom, and
    // no `texture`.
    std::vector<TextureStrip> strips;
    // A picture kept as runs has them here, and no `texture`.
    std::shared_ptr<RunLengthTexture> runs;
};

// Textures of one SDL renderer by key (a picture at a pixel size, a text run
// in a font at a size). A texture not used for `secondsToKeep` seconds of
// the engine's clock is freed at the end of a frame, so the pictures of a
// screen that was left go away shortly after, and a screen that draws no
// frame while nothing changes (or draws many in a burst) keeps what it
// shows: time, not the count of frames, decides.
class TextureCache {
public:
    static constexpr double DefaultSecondsToKeep = 2.0;

    explicit TextureCache(SDL_Renderer* renderer, double secondsToKeep = DefaultSecondsToKeep);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The texture under `key`, marked as used this frame; null if absent.
    const CachedTexture* Find(std::string_view key);
    // The same, not marked.
    const CachedTexture* Peek(std::string_view key) const;
    // Makes a texture from the surface (not taken) and keeps it under `key`,
    // replacing any texture there. Null when SDL refuses.
    const CachedTexture* Add(std::string key, SDL_Surface* surface);
    // Makes one texture of each surface (all as wide, stacked top to
    // bottom) and keeps them under `key` as one picture: they are used and
    // freed together. Each surface is freed as soon as its texture is made,
    // so the picture is in memory about once, not twice. All surfaces are
    // taken, even when SDL refuses one (then nothing is kept: null).
    const CachedTexture* AddStrips(std::string key, std::vector<SDL_Surface*>& surfaces);
    // A texture of the surface (not taken), blended as the cache's are, for
    // Keep; null when SDL refuses.
    SDL_Texture* Make(SDL_Surface* surface);
    // Keeps textures made with Make under `key` (taken), replacing any there.
    const CachedTexture* Keep(std::string key, CachedTexture texture);

    // Frees the texture under `key` and keeps `texture` (taken; width x
    // height) under `newKey` in its place. The generation moves only if
    // `wasShown` (the old texture may still be on the output).
    void Replace(std::string_view key, std::string newKey, SDL_Texture* texture, int width, int height,
                 bool wasShown);

    // Called with every texture just before it is freed.
    void SetFreeListener(std::function<void(SDL_Texture*)> listener) { onFree = std::move(listener); }

    // Ends a frame at `now` (seconds of the engine's clock): what was used
    // in it is marked as used now, and what has not been used for too long
    // is freed.
    // Returns whether any texture was freed.
    bool EndFrame(double now);
    // Frees every texture not used since the frame numbered `firstFrame`
    // began (the pictures of screens left behind, once the screen drawn
    // since is still); returns whether any was.
    bool FreeUnusedSince(std::uint64_t firstFrame);
    void Clear();

    std::size_t Size() const { return entries.size(); }
    // Approximate memory: four bytes a texture pixel, and the runs'.
    std::size_t Bytes() const { return bytes; }
    std::uint64_t Frame() const { return frame; }
    // Changes whenever a texture that may still be drawn is freed early (a
    // key replaced, the cache cleared), so a caller that remembers texture
    // addresses knows they may name other textures now.
    std::uint64_t Generation() const { return generation; }
    double SecondsToKeep() const { return keepSeconds; }

private:
    struct Entry {
        CachedTexture texture;
        // The frame it was last used in, and the clock at that frame's end.
        std::uint64_t lastUsedFrame = 0;
        double lastUsedSeconds = 0;
    };

    void Free(Entry& entry);
    void FreeTexture(SDL_Texture* texture);
    static std::size_t BytesOf(const CachedTexture& texture);

    SDL_Renderer* renderer;
    double keepSeconds;
    std::map<std::string, Entry, std::less<>> entries;
    std::size_t bytes = 0;
    std::uint64_t frame = 0;
    std::uint64_t generation = 0;
    std::function<void(SDL_Texture*)> onFree;
};

} // namespace ws
