/*
 * Keeps SDL textures by key, counts their bytes and destroys them once they go unused. Find, Keep
 * and Replace stamp an entry with the current frame number; EndFrame turns this frame's stamps
 * into clock times, frees what is too old and starts the next frame. Kept pictures leave through
 * Free, which holds the byte count and the free listener in step.
 */
#include "platform/render/TextureCache.h"

#include <SDL.h>

namespace ws {

TextureCache::TextureCache(SDL_Renderer* target, double secondsToKeep)
    : renderer(target), keepSeconds(secondsToKeep) {
}

// Clear calls the listener and destroys textures, so the renderer and whatever the listener uses
// must still be alive here.
TextureCache::~TextureCache() {
    Clear();
}

// The pointer stays good while other keys are added, as map nodes do not move, but not once this
// entry is erased.
const CachedTexture* TextureCache::Find(std::string_view key) {
    const auto found = entries.find(key);
    if (found == entries.end())
        return nullptr;
    found->second.lastUsedFrame = frame;
    return &found->second.texture;
}

const CachedTexture* TextureCache::Peek(std::string_view key) const {
    const auto found = entries.find(key);
    return found == entries.end() ? nullptr : &found->second.texture;
}

const CachedTexture* TextureCache::Add(std::string key, SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return Keep(std::move(key), {texture, surface->w, surface->h, {}, {}});
}

const CachedTexture* TextureCache::AddStrips(std::string key, std::vector<SDL_Surface*>& surfaces) {
    CachedTexture picture;
    bool failed = surfaces.empty();
    // One failure stops further textures but not the loop, because every surface must still be
    // freed. Strips 256, 256 and 100 high get tops 0, 256 and 512 and a total height of 612.
    for (SDL_Surface*& surface : surfaces) {
        SDL_Texture* texture = nullptr;
        if (!failed && surface && (picture.strips.empty() || surface->w == picture.width))
            texture = SDL_CreateTextureFromSurface(renderer, surface);
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            picture.strips.push_back({texture, picture.height, surface->h, {}});
            picture.width = surface->w;
            picture.height += surface->h;
        } else {
            failed = true;
        }
        if (surface)
            SDL_FreeSurface(surface);
        surface = nullptr;
    }
    surfaces.clear();
    if (failed) {
        // These never became an entry, so neither the byte count nor the listener knows of them
        // and they are destroyed directly.
        for (const TextureStrip& strip : picture.strips)
            SDL_DestroyTexture(strip.texture);
        return nullptr;
    }
    return Keep(std::move(key), std::move(picture));
}

SDL_Texture* TextureCache::Make(SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (texture)
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

const CachedTexture* TextureCache::Keep(std::string key, CachedTexture texture) {
    auto [position, inserted] = entries.try_emplace(std::move(key));
    if (!inserted) {
        Free(position->second);
        ++generation;
    }
    bytes += BytesOf(texture);
    position->second.texture = std::move(texture);
    position->second.lastUsedFrame = frame;
    return &position->second.texture;
}

void TextureCache::Replace(std::string_view key, std::string newKey, SDL_Texture* texture, int width,
                           int height, bool wasShown) {
    // The old entry goes first, so newKey may equal key: the entry is then made anew.
    if (const auto found = entries.find(key); found != entries.end()) {
        Free(found->second);
        entries.erase(found);
    }
    if (wasShown)
        ++generation;
    auto [position, inserted] = entries.try_emplace(std::move(newKey));
    if (!inserted)
        Free(position->second);
    position->second.texture = {texture, width, height, {}, {}};
    position->second.lastUsedFrame = frame;
    bytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

bool TextureCache::EndFrame(double now) {
    bool freed = false;
    for (auto it = entries.begin(); it != entries.end();) {
        // With 2.0 seconds to keep, an entry last used in a frame that ended at 10.0 goes at the
        // first EndFrame at 12.0 or later.
        if (it->second.lastUsedFrame == frame) {
            it->second.lastUsedSeconds = now;
            ++it;
        } else if (now - it->second.lastUsedSeconds >= keepSeconds) {
            Free(it->second);
            it = entries.erase(it);
            freed = true;
        } else {
            ++it;
        }
    }
    ++frame;
    return freed;
}

bool TextureCache::FreeUnusedSince(std::uint64_t firstFrame) {
    bool freed = false;
    for (auto it = entries.begin(); it != entries.end();) {
        // Goes by frame numbers, not time: with firstFrame 5, an entry last used in frame 4 goes
        // and one used in 5 stays.
        if (it->second.lastUsedFrame < firstFrame) {
            Free(it->second);
            it = entries.erase(it);
            freed = true;
        } else {
            ++it;
        }
    }
    return freed;
}

void TextureCache::Clear() {
    ++generation;
    for (auto& [key, entry] : entries)
        Free(entry);
    entries.clear();
}

// Must give the same result when a picture is kept and when it is freed, or the running total
// would drift. The expanded texture of runs is left out, as it can be made in between. A plain 64
// x 32 texture counts 8192.
std::size_t TextureCache::BytesOf(const CachedTexture& texture) {
    const auto runBytes = [](const std::shared_ptr<RunLengthTexture>& runs) -> std::size_t {
        return runs ? runs->picture.Bytes() : 0;
    };
    const auto pixelBytes = [&texture](int rows) {
        return static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(rows) * 4;
    };
    std::size_t total = runBytes(texture.runs) + (texture.texture ? pixelBytes(texture.height) : 0);
    for (const TextureStrip& strip : texture.strips)
        total += strip.runs ? runBytes(strip.runs) : pixelBytes(strip.height);
    return total;
}

void TextureCache::FreeTexture(SDL_Texture* texture) {
    if (!texture)
        return;
    if (onFree)
        onFree(texture);
    SDL_DestroyTexture(texture);
}

void TextureCache::Free(Entry& entry) {
    CachedTexture& texture = entry.texture;
    if (!texture.texture && texture.strips.empty() && !texture.runs)
        return;
    bytes -= BytesOf(texture);
    FreeTexture(texture.texture);
    if (texture.runs)
        FreeTexture(texture.runs->expanded);
    for (const TextureStrip& strip : texture.strips) {
        FreeTexture(strip.texture);
        if (strip.runs)
            FreeTexture(strip.runs->expanded);
    }
    // Blanks the entry, so a second Free on it returns early and takes no bytes off twice.
    texture = {};
}

} // namespace ws
