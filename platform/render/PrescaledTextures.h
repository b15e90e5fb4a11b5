#pragma once

#include <SDL.h>

#include <cstddef>
#include <map>
#include <tuple>

namespace ws {

// Copies of textures scaled once to the pixel size they are drawn at, for
// SDL's software renderer: a scaled copy cut by a clip rectangle samples
// its picture from where it is cut, so its pixels would differ from those
// of the same copy drawn whole; an unscaled copy cut anywhere keeps them.
// Drawing only the damaged rectangles of a frame needs that. A copy unused
// for the cache's time is freed, and so are a texture's copies when it is.
class PrescaledTextures {
public:
    explicit PrescaledTextures(SDL_Renderer* target) : renderer(target) {}
    ~PrescaledTextures() { Clear(); }
    PrescaledTextures(const PrescaledTextures&) = delete;
    PrescaledTextures& operator=(const PrescaledTextures&) = delete;

    // `source` scaled to width x height (blended as the source is), or the
    // source itself when SDL refuses.
    SDL_Texture* Get(SDL_Texture* source, int width, int height);
    // The source is about to be freed: its copies go first.
    void Forget(SDL_Texture* source);
    // Hands over the copy of `source` at width x height (made by Get): it
    // is no longer kept here, nor freed with the source.
    void Take(SDL_Texture* source, int width, int height);
    // Frees the copies unused since `seconds` before `now`.
    // Returns whether any copy was freed.
    bool EndFrame(double now, double seconds);
    void Clear();

    std::size_t Size() const { return copies.size(); }
    std::size_t Bytes() const { return bytes; }

private:
    struct Copy {
        SDL_Texture* texture = nullptr;
        double lastUsed = 0;
        bool usedThisFrame = true;
    };
    using Key = std::tuple<SDL_Texture*, int, int>;

    SDL_Texture* Make(SDL_Texture* source, int width, int height);

    SDL_Renderer* renderer;
    std::map<Key, Copy> copies;
    std::size_t bytes = 0;
};

} // namespace ws
