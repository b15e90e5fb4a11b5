#include "platform/render/TextureCache.h"

#include <SDL.h>

namespace ws {

TextureCache::TextureCache(SDL_Renderer* target, double secondsToKeep)
    : renderer(target), keepSeconds(secondsToKeep) {
}

TextureCache::~TextureCache() {
    Clear();
}

const CachedTexture* TextureCache::Find(std::string_view key) {
    const auto found = entries.find(key);
    if (found == entries.end())
        return nullptr;
    found->second.lastUsedFrame = frame;
    return &found->second.texture;
}

const CachedTexture* TextureCache::Add(std::string key, SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return Keep(std::move(key), {texture, surface->w, surface->h, {}});
}

const CachedTexture* TextureCache::AddStrips(std::string key, std::vector<SDL_Surface*>& surfaces) {
    CachedTexture picture;
    bool failed = surfaces.empty();
    for (SDL_Surface*& surface : surfaces) {
        SDL_Texture* texture = nullptr;
        if (!failed && surface && (picture.strips.empty() || surface->w == picture.width))
            texture = SDL_CreateTextureFromSurface(renderer, surface);
        if (texture) {
            SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
            picture.strips.push_back({texture, picture.height, surface->h});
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
    bytes += static_cast<std::size_t>(texture.width) * static_cast<std::size_t>(texture.height) * 4;
    position->second.texture = std::move(texture);
    position->second.lastUsedFrame = frame;
    return &position->second.texture;
}

void TextureCache::Replace(std::string_view key, std::string newKey, SDL_Texture* texture, int width,
                           int height, bool wasShown) {
    if (const auto found = entries.find(key); found != entries.end()) {
        Free(found->second);
        entries.erase(found);
    }
    if (wasShown)
        ++generation;
    auto [position, inserted] = entries.try_emplace(std::move(newKey));
    if (!inserted)
        Free(position->second);
    position->second.texture = {texture, width, height, {}};
    position->second.lastUsedFrame = frame;
    bytes += static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
}

bool TextureCache::EndFrame(double now) {
    bool freed = false;
    for (auto it = entries.begin(); it != entries.end();) {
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

void TextureCache::Free(Entry& entry) {
    if (!entry.texture.texture && entry.texture.strips.empty())
        return;
    if (entry.texture.texture) {
        if (onFree)
            onFree(entry.texture.texture);
        SDL_DestroyTexture(entry.texture.texture);
    }
    for (const TextureStrip& strip : entry.texture.strips) {
        if (onFree)
            onFree(strip.texture);
        SDL_DestroyTexture(strip.texture);
    }
    bytes -=
        static_cast<std::size_t>(entry.texture.width) * static_cast<std::size_t>(entry.texture.height) * 4;
    entry.texture = {};
}

} // namespace ws
