#include "platform/render/TextureCache.h"

#include <SDL.h>

namespace ws {

TextureCache::TextureCache(SDL_Renderer* target, std::uint64_t framesToKeep)
    : renderer(target), keepFrames(framesToKeep) {
}

TextureCache::~TextureCache() {
    Clear();
}

const CachedTexture* TextureCache::Find(std::string_view key) {
    const auto found = entries.find(key);
    if (found == entries.end())
        return nullptr;
    found->second.lastUsed = frame;
    return &found->second.texture;
}

const CachedTexture* TextureCache::Add(std::string key, SDL_Surface* surface) {
    if (!surface)
        return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
    if (!texture)
        return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    auto [position, inserted] = entries.try_emplace(std::move(key));
    if (!inserted)
        Free(position->second);
    position->second.texture = {texture, surface->w, surface->h};
    position->second.lastUsed = frame;
    bytes += static_cast<std::size_t>(surface->w) * static_cast<std::size_t>(surface->h) * 4;
    return &position->second.texture;
}

void TextureCache::EndFrame() {
    for (auto it = entries.begin(); it != entries.end();) {
        if (frame - it->second.lastUsed >= keepFrames) {
            Free(it->second);
            it = entries.erase(it);
        } else {
            ++it;
        }
    }
    ++frame;
}

void TextureCache::Clear() {
    for (auto& [key, entry] : entries)
        Free(entry);
    entries.clear();
}

void TextureCache::Free(Entry& entry) {
    if (!entry.texture.texture)
        return;
    SDL_DestroyTexture(entry.texture.texture);
    bytes -=
        static_cast<std::size_t>(entry.texture.width) * static_cast<std::size_t>(entry.texture.height) * 4;
    entry.texture = {};
}

} // namespace ws
